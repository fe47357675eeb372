/*
 * Links playback with the desktop's media controls in both directions. Commands from the controls
 * arrive through callbacks that call the player service or the functions shared with the app's own
 * buttons. The other way round, provider changes schedule one combined update, which is put
 * together from the current values when it runs. Seeks bypass that path and are reported as they
 * happen.
 */
#include "features/player/presentation/system_media_session.h"

#include "core/async/detached.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/player_providers.h"

#include <QTimer>

#include <tuple>

namespace orvo {

using namespace std::chrono_literals;

namespace {
// Stop has no button of its own: it pauses and goes back to the start.
QCoro::Task<> stopPlayback(std::shared_ptr<PlayerService> service)
{
    // The seek starts only once the pause is done, so playback does not run on from the start; if
    // pausing throws, the position stays where it was.
    co_await service->pause();
    co_await service->seek(0us);
}
} // namespace

SystemMediaSession::SystemMediaSession(graph::ProviderContainer &container,
                                       std::function<void()> raise, std::function<void()> quit,
                                       ControlsFactory makeControls, QObject *parent)
    : GraphViewModel(container, parent)
{
    // Has to exist before the seek subscription below, whose callback uses controls_ directly.
    controls_ = makeControls(actions(std::move(raise), std::move(quit)));
    // The engine reports its position many times a second; only what the
    // controls show counts.
    watch(playbackStateProvider, [this](const graph::AsyncValue<PlaybackState> &state) {
        if (!state.value())
            return;
        const auto shown = std::make_tuple(state.value()->playing, state.value()->processingState,
                                           state.value()->queueIndex);
        // The exchange stores the new triple and yields the previous one, so a state that differs
        // only in its position ends here.
        if (std::exchange(lastShownState_, shown) != shown)
            scheduleUpdate();
    });
    watch(currentMediaItemProvider, [this](const auto &) { scheduleUpdate(); });
    watch(queueProvider, [this](const auto &) { scheduleUpdate(); });
    watch(repeatModeProvider, [this](const auto &) { scheduleUpdate(); });
    watch(shuffleModeProvider, [this](const auto &) { scheduleUpdate(); });
    watch(volumeProvider, [this](const auto &) { scheduleUpdate(); });
    // The stream replays the last seek to a new listener: that one is old news.
    auto &seeks = container.read(audioHandlerProvider)->seekStream();
    // Read before subscribing, because the replayed value uses up the flag. Without an earlier
    // seek the flag is false and the first real seek gets through.
    skipSeekReplay_ = seeks.hasValue();
    seeks_ = seeks.subscribe([this](std::chrono::microseconds position) {
        if (!std::exchange(skipSeekReplay_, false))
            controls_->seeked(position);
    });
}

SystemMediaSession::~SystemMediaSession() = default;

// The callbacks capture this, so the controls must not call them once the session is gone.
MediaControlsActions SystemMediaSession::actions(std::function<void()> raise,
                                                 std::function<void()> quit)
{
    // Reads the provider at each command instead of holding on to one service, so a command
    // reaches whichever service is current then.
    auto service = [this] { return container().read(playerServiceProvider); };
    MediaControlsActions actions;
    actions.play = [service] {
        runDetached(service()->play(), QStringLiteral("Player"), QStringLiteral("play"));
    };
    actions.pause = [service] {
        runDetached(service()->pause(), QStringLiteral("Player"), QStringLiteral("pause"));
    };
    actions.playPause = [this] { togglePlayPause(container()); };
    actions.stop = [service] {
        runDetached(stopPlayback(service()), QStringLiteral("Player"), QStringLiteral("stop"));
    };
    actions.next = [service] {
        runDetached(service()->skipToNext(), QStringLiteral("Player"),
                    QStringLiteral("skipToNext"));
    };
    actions.previous = [service] {
        runDetached(service()->skipToPrevious(), QStringLiteral("Player"),
                    QStringLiteral("skipToPrevious"));
    };
    actions.seek = [service](std::chrono::microseconds position) {
        runDetached(service()->seek(position), QStringLiteral("Player"), QStringLiteral("seek"));
    };
    // Goes through the shared functions, as calling the service alone would leave the app's own
    // repeat and shuffle buttons on the old setting.
    actions.setRepeat = [this](RepeatMode mode) { setRepeatModeAndShow(container(), mode); };
    actions.setShuffle = [this](bool enabled) { setShuffleModeAndShow(container(), enabled); };
    actions.setVolume = [this](double volume) { setVolumeAndSave(container(), volume); };
    // Asked for on demand, since the updates built in nowPlaying carry no position.
    actions.position = [this] {
        return container().read(audioHandlerProvider)->estimatedPosition();
    };
    actions.raise = std::move(raise);
    actions.quit = std::move(quit);
    return actions;
}

void SystemMediaSession::scheduleUpdate()
{
    // One track change can alter the item, the queue and the state together. The first request
    // sets the flag and the others return here, so the controls get a single update on a later
    // turn of the event loop.
    if (std::exchange(updateScheduled_, true))
        return;
    // With this as its context, the timer's callback is dropped if the session is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before updating, so that a change arriving during the update schedules another
        // one.
        updateScheduled_ = false;
        controls_->update(nowPlaying());
    });
}

NowPlaying SystemMediaSession::nowPlaying()
{
    const auto handler = container().read(audioHandlerProvider);
    const std::optional<MediaItem> item =
        handler->mediaItem().hasValue() ? handler->mediaItem().value() : std::nullopt;
    const PlaybackState state =
        handler->playbackState().hasValue() ? handler->playbackState().value() : PlaybackState();
    const auto volume = container().read(volumeProvider);

    NowPlaying now;
    // Playing wins whatever else holds. Otherwise an item with a processing state other than idle
    // counts as paused, while no item or an idle state counts as stopped.
    now.status = state.playing ? NowPlaying::Status::playing
                 : item && state.processingState != AudioProcessingState::idle
                     ? NowPlaying::Status::paused
                     : NowPlaying::Status::stopped;
    now.repeat = container().read(repeatModeProvider);
    now.shuffle = container().read(shuffleModeProvider);
    now.volume = volume.value() ? *volume.value() : 1.0;
    // Status, modes and volume are reported even without an item; the remaining fields keep their
    // defaults.
    if (!item)
        return now;
    now.trackId = item->id;
    now.title = item->title;
    now.artist = item->artist.value_or(QString());
    now.album = item->album.value_or(QString());
    now.artUrl = item->artUri.value_or(QUrl());
    // A zero or negative duration is treated as unknown: the length is left unset, and canSeek
    // below follows from that.
    if (item->duration && item->duration->count() > 0)
        now.length = std::chrono::duration_cast<std::chrono::microseconds>(*item->duration);
    // An index of -1 means that nothing follows the current item.
    now.canGoNext = handler->nextIndex() != -1;
    // Previous always acts on a current track: it restarts it at the least.
    now.canGoPrevious = true;
    now.canPlay = true;
    now.canPause = true;
    now.canSeek = now.length.has_value();
    return now;
}

} // namespace orvo
