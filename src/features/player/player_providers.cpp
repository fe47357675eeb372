/*
 * Connects playback to the provider graph and offers free functions to act on it. State flows out
 * of the audio handler: its streams become stream providers, and the playing flag and the current
 * track are derived from those. Commands flow the other way, through the player service or, for
 * volume and sound settings, straight to the handler, as coroutines the caller does not await.
 * Repeat and shuffle sit in state providers of their own, which the handler does not update, so
 * the functions here set them alongside the service call. The queue is restored after sign-in, and
 * signing out ends the session.
 */
#include "features/player/player_providers.h"

#include "core/async/detached.h"
#include "core/network/api_client_provider.h"
#include "core/providers/session_providers.h"
#include "core/providers/settings_providers.h"
#include "core/utils/snack_bar_helper.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/playback_log.h"
#include "features/player/data/position_stream.h"
#include "features/player/domain/media_item_track.h"
#include "features/playlists/playlists_providers.h"
#include "features/recommendations/recommendations_providers.h"

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

// The caller drops the returned task, so an exception has to be caught and logged in here or
// nobody would see it. The handler comes in as a shared pointer by value: the coroutine frame then
// keeps it alive while setVolume is suspended.
QCoro::Task<> applyVolume(std::shared_ptr<OrvoAudioHandler> handler, double volume)
{
    try {
        co_await handler->setVolume(volume);
    } catch (const std::exception &error) {
        logPlaybackWarning(QStringLiteral("[PlayerService] setVolume ERROR: ") + textOf(error));
    }
}

// Takes the settings by value because the listener that calls this only has a reference, which may
// be gone by the time the coroutine resumes.
QCoro::Task<> applySound(std::shared_ptr<OrvoAudioHandler> handler, SoundSettings settings)
{
    try {
        co_await handler->setSoundSettings(std::move(settings));
    } catch (const std::exception &error) {
        logPlaybackWarning(QStringLiteral("[PlayerService] setSoundSettings ERROR: ") +
                           textOf(error));
    }
}

// A stream that lives as long as the provider's current build.
template <typename S> S &ownedByBuild(graph::Ref &ref, std::shared_ptr<S> stream)
{
    S &owned = *stream;
    // The callback does nothing when run; its capture is what matters. It holds the shared pointer
    // until the build is disposed, and without it the stream would be destroyed on return and the
    // reference handed out would dangle.
    ref.onDispose([stream] {});
    return owned;
}

} // namespace

const graph::Provider<std::shared_ptr<AudioSourceRepository>> audioSourceRepositoryProvider(
    [](graph::Ref &ref) -> std::shared_ptr<AudioSourceRepository> {
        return std::make_shared<QobuzAudioSourceRepository>(ref.watch(appDatabaseProvider), ref);
    },
    {.name = "audioSourceRepositoryProvider"});

const graph::Provider<std::shared_ptr<PlayerService>> playerServiceProvider(
    [](graph::Ref &ref) {
        // Everything is watched, so a new handler, repository or API client leads to a new
        // service. That is why the functions below read this provider at each call instead of
        // holding on to a service.
        return PlayerService::create(
            ref.watch(audioHandlerProvider), ref.watch(audioSourceRepositoryProvider),
            std::make_shared<HistoryRepository>(ref.watch(apiClientProvider)),
            ref.watch(recommendationRepositoryProvider));
    },
    {.name = "playerServiceProvider"});

const graph::StreamProvider<PlaybackState> playbackStateProvider(
    [](graph::Ref &ref) -> ValueStream<PlaybackState> & {
        return ref.watch(audioHandlerProvider)->playbackState();
    },
    {.name = "playbackStateProvider"});

const graph::Provider<bool> isPlayingProvider(
    [](graph::Ref &ref) {
        const graph::AsyncValue<PlaybackState> state = ref.watch(playbackStateProvider);
        return state.value() ? state.value()->playing : false;
    },
    {.name = "isPlayingProvider"});

const graph::StreamProvider<std::optional<MediaItem>> currentMediaItemProvider(
    [](graph::Ref &ref) -> ValueStream<std::optional<MediaItem>> & {
        return ref.watch(audioHandlerProvider)->mediaItem();
    },
    {.name = "currentMediaItemProvider"});

const graph::Provider<std::optional<Track>> currentTrackProvider(
    [](graph::Ref &ref) -> std::optional<Track> {
        const graph::AsyncValue<std::optional<MediaItem>> current =
            ref.watch(currentMediaItemProvider);
        // Two kinds of absence become one here: the stream may have no value yet, or its value may
        // be an empty optional because no item is current. The outer check has to come first,
        // since the inner optional is reached through it.
        const std::optional<MediaItem> item = current.value() ? *current.value() : std::nullopt;
        qCDebug(playbackLog).noquote()
            << QStringLiteral("[currentTrackProvider] current media item: ") +
                   (item ? item->title : QStringLiteral("null"));
        if (!item)
            return std::nullopt;
        return trackFromMediaItem(*item);
    },
    {.name = "currentTrackProvider"});

const graph::StreamProvider<std::chrono::microseconds> positionProvider(
    [](graph::Ref &ref) -> ValueStream<std::chrono::microseconds> & {
        std::shared_ptr<PositionStream> ticks = ref.watch(audioHandlerProvider)->positionStream();
        auto positions = std::make_shared<ValueStream<std::chrono::microseconds>>();
        // Forwards the ticks into a stream this build owns. The callback holds that stream weakly,
        // so the subscription does not keep it alive, and a tick that finds it gone is dropped.
        auto subscription = std::make_shared<Subscription>(ticks->subscribe(
            [stream = std::weak_ptr(positions)](std::chrono::microseconds position) {
                if (auto positions = stream.lock())
                    positions->add(position);
            }));
        // Captures the tick stream as well as the subscription: the local pointer ends with this
        // function, and the source has to stay alive for as long as it is subscribed to.
        ref.onDispose([ticks, subscription] { subscription->cancel(); });
        return ownedByBuild(ref, positions);
    },
    {.name = "positionProvider"});

const graph::StreamProvider<std::optional<std::chrono::milliseconds>> durationProvider(
    [](graph::Ref &ref) -> ValueStream<std::optional<std::chrono::milliseconds>> & {
        using Duration = std::optional<std::chrono::milliseconds>;
        auto durations = std::make_shared<ValueStream<Duration>>();
        // The duration is taken from the media item, so it is sent again with each item event,
        // even when it is the same as before. No item gives an empty duration rather than zero;
        // listeners have to tell or merge the two themselves.
        auto subscription = std::make_shared<Subscription>(
            ref.watch(audioHandlerProvider)
                ->mediaItem()
                .subscribe(
                    [stream = std::weak_ptr(durations)](const std::optional<MediaItem> &item) {
                        if (auto durations = stream.lock())
                            durations->add(item ? item->duration : Duration{});
                    }));
        ref.onDispose([subscription] { subscription->cancel(); });
        return ownedByBuild(ref, durations);
    },
    {.name = "durationProvider"});

const graph::StreamProvider<QList<MediaItem>> queueProvider(
    [](graph::Ref &ref) -> ValueStream<QList<MediaItem>> & {
        return ref.watch(audioHandlerProvider)->effectiveQueueStream();
    },
    {.name = "queueProvider"});

const graph::StateProvider<RepeatMode>
    repeatModeProvider([](graph::Ref &) { return RepeatMode::off; },
                       {.name = "repeatModeProvider"});

// Has to be kept in step with the handler by hand: setShuffleModeAndShow and shuffleTracks set it
// before calling the service, and queueRestoreProvider copies it from the handler after a restore.
const graph::StateProvider<bool> shuffleModeProvider([](graph::Ref &) { return false; },
                                                     {.name = "shuffleModeProvider"});

const graph::StreamProvider<double> volumeProvider(
    [](graph::Ref &ref) -> ValueStream<double> & {
        return ref.watch(audioHandlerProvider)->volumeStream();
    },
    {.name = "volumeProvider"});

// The volume is passed on and saved as given, so callers bring it into 0.0 to 1.0 first. Saving
// does not wait for the handler: a level it failed to apply is logged by applyVolume and still
// kept for the next start.
void setVolumeAndSave(graph::ProviderContainer &container, double volume)
{
    applyVolume(container.read(audioHandlerProvider), volume);
    container.read(sharedPreferencesProvider)->setValue(QStringLiteral("player_volume"), volume);
}

Subscription applySoundSettings(graph::ProviderContainer &container)
{
    // The final argument asks for a first call with the present settings. The callback keeps a
    // reference to the container, which must therefore outlive the returned subscription, and it
    // reads the handler anew each time so that a replaced handler gets the next change.
    return container.listen(
        soundSettingsProvider,
        [&container](const SoundSettings &settings) {
            applySound(container.read(audioHandlerProvider), settings);
        },
        true);
}

void togglePlayPause(graph::ProviderContainer &container)
{
    const auto service = container.read(playerServiceProvider);
    // Decides by the last published playback state. Two calls made before a new state is published
    // take the same branch, so both pause or both play.
    if (container.read(isPlayingProvider))
        runDetached(service->pause(), QStringLiteral("Player"), QStringLiteral("pause"));
    else
        runDetached(service->play(), QStringLiteral("Player"), QStringLiteral("play"));
}

void skipToNextTrack(graph::ProviderContainer &container)
{
    runDetached(container.read(playerServiceProvider)->skipToNext(), QStringLiteral("Player"),
                QStringLiteral("skipToNext"));
}

void skipToPreviousTrack(graph::ProviderContainer &container)
{
    runDetached(container.read(playerServiceProvider)->skipToPrevious(), QStringLiteral("Player"),
                QStringLiteral("skipToPrevious"));
}

namespace {
// The base for stepping and muting is the level the handler last published, not the saved
// preference. Until there is one, full volume is assumed, so a first step of -0.05 leads to 0.95.
double currentVolume(graph::ProviderContainer &container)
{
    return container.read(audioHandlerProvider)->volumeStream().current().value_or(1.0);
}

// Both arguments are taken by value because the frame needs them across the wait. The answer is
// true for added and false for removed; an empty one shows no message. Exceptions are left to
// runDetached.
QCoro::Task<> toggleLike(ToggleLikeTrack toggle, Track track)
{
    const std::optional<bool> liked = co_await toggle(std::move(track));
    if (liked)
        SnackBarHelper::showSnackBar(
            (*liked ? QStringLiteral("Added to ") : QStringLiteral("Removed from ")) +
                likedPlaylistName,
            std::chrono::seconds(2));
}
} // namespace

void changeVolumeBy(graph::ProviderContainer &container, double delta)
{
    // Rounding removes floating-point drift: 0.1 + 0.2 is slightly above 0.3, becomes 30 after
    // scaling and rounding, and is stored as 0.3. Clamping follows, so 0.98 + 0.05 = 1.03 ends at
    // 1.0. A delta below half a hundredth is lost: 0.50 + 0.004 stays 0.50.
    const double stepped = std::round((currentVolume(container) + delta) * 100.0) / 100.0;
    setVolumeAndSave(container, std::clamp(stepped, 0.0, 1.0));
}

void toggleMute(graph::ProviderContainer &container)
{
    // Comparing with exactly 0.0 works because muting and stepping down both store a true zero.
    // Any other level counts as audible, so 0.01 is muted first. The result is saved too, so a
    // muted player starts muted next time.
    setVolumeAndSave(container, currentVolume(container) == 0.0 ? 1.0 : 0.0);
}

void toggleLikeOfCurrentTrack(graph::ProviderContainer &container)
{
    if (const std::optional<Track> track = container.read(currentTrackProvider))
        runDetached(toggleLike(container.read(toggleLikeTrackProvider), *track),
                    QStringLiteral("NowPlaying"), QStringLiteral("toggleLike"));
}

void setRepeatModeAndShow(graph::ProviderContainer &container, RepeatMode mode)
{
    // Set before the service call so that the controls change at once; the new mode stays shown
    // whatever the call comes to.
    container.readNotifier(repeatModeProvider)->setState(mode);
    runDetached(container.read(playerServiceProvider)->setRepeatMode(mode),
                QStringLiteral("Player"), QStringLiteral("setRepeatMode"));
}

void setShuffleModeAndShow(graph::ProviderContainer &container, bool enabled)
{
    container.readNotifier(shuffleModeProvider)->setState(enabled);
    runDetached(container.read(playerServiceProvider)->setShuffleMode(enabled),
                QStringLiteral("Player"), QStringLiteral("setShuffleMode"));
}

void playTrack(graph::ProviderContainer &container, Track track)
{
    runDetached(container.read(playerServiceProvider)->playTrack(std::move(track)),
                QStringLiteral("Player"), QStringLiteral("playTrack"));
}

void playTracks(graph::ProviderContainer &container, QList<Track> tracks, int startIndex)
{
    runDetached(container.read(playerServiceProvider)->playTracks(std::move(tracks), startIndex),
                QStringLiteral("Player"), QStringLiteral("playTracks"));
}

namespace {

QCoro::Task<> playShuffled(std::shared_ptr<PlayerService> service, QList<Track> tracks)
{
    // The order matters: shuffle has to be on before the tracks are handed over. Two separate
    // detached calls would not guarantee that, hence one coroutine that awaits both. If turning
    // shuffle on throws, the tracks are not played.
    co_await service->setShuffleMode(true);
    co_await service->playTracks(std::move(tracks), 0);
}

} // namespace

void shuffleTracks(graph::ProviderContainer &container, QList<Track> tracks)
{
    // Sets the state directly instead of calling setShuffleModeAndShow, whose own detached service
    // call would run alongside playShuffled.
    container.readNotifier(shuffleModeProvider)->setState(true);
    runDetached(playShuffled(container.read(playerServiceProvider), std::move(tracks)),
                QStringLiteral("Player"), QStringLiteral("shuffleTracks"));
}

const graph::Provider<std::shared_ptr<PlayQueueStore>> playQueueStoreProvider(
    [](graph::Ref &ref) {
        return std::make_shared<PlayQueueStore>(ref.watch(appDatabaseProvider),
                                                ref.watch(sharedPreferencesProvider));
    },
    {.name = "playQueueStoreProvider"});

const graph::Provider<std::shared_ptr<PlayQueueKeeper>> playQueueKeeperProvider(
    [](graph::Ref &ref) {
        return std::make_shared<PlayQueueKeeper>(ref.watch(audioHandlerProvider),
                                                 ref.watch(playQueueStoreProvider));
    },
    {.name = "playQueueKeeperProvider"});

const graph::FutureProvider<bool> queueRestoreProvider(
    [](graph::Ref ref) -> QCoro::Task<bool> {
        // Watched, so that signing in runs this body again. The keeper and the service are only
        // read, as a change in either is no reason to restore again.
        if (!ref.watch(signedInProvider))
            co_return false;
        const std::shared_ptr<PlayQueueKeeper> keeper = ref.read(playQueueKeeperProvider);
        const bool restored = co_await keeper->restoreOnce(ref.read(playerServiceProvider));
        // The provider may have been disposed during the wait, and its ref must not be used then.
        // The restored queue brings its own shuffle setting, which the controls learn of only
        // through this copy.
        if (restored && ref.mounted())
            ref.readNotifier(shuffleModeProvider)
                ->setState(ref.read(audioHandlerProvider)->shuffleEnabled());
        co_return restored;
    },
    {.name = "queueRestoreProvider"});

namespace {

QCoro::Task<> stopKeepingAndEnd(std::shared_ptr<OrvoAudioHandler> handler,
                                std::shared_ptr<PlayQueueKeeper> keeper)
{
    // Keeping stops first: the emptied queue is not this account's to save.
    keeper->stopKeeping();
    co_await handler->endSession();
}

} // namespace

std::function<QCoro::Task<>()> endPlaybackSession(graph::Ref &ref)
{
    // This lambda is deliberately no coroutine. It passes copies of its captures to
    // stopKeepingAndEnd, whose frame then owns both pointers; a coroutine lambda would reach its
    // captures through the closure, which may be destroyed while the task is still suspended.
    return [handler = ref.read(audioHandlerProvider), keeper = ref.read(playQueueKeeperProvider)] {
        return stopKeepingAndEnd(handler, keeper);
    };
}

} // namespace orvo
