/*
 * Turns the player providers into properties that QML can bind to, and button presses into player
 * commands. Both constructors start the watches, whose callbacks compare a new value with a cached
 * field and signal only a difference. The current track also governs two further subscriptions, to
 * its like state and to the playing position, which are held only while there is a track. Commands
 * leave the cached fields alone; what they change comes back through the providers.
 */
#include "features/player/presentation/player_view_model.h"

#include "core/async/detached.h"
#include "core/router/app_router_provider.h"
#include "core/router/locations.h"
#include "core/utils/duration_format.h"
#include "features/player/player_providers.h"
#include "features/playlists/playlists_providers.h"

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {
// Serves as the order of the button and as a lookup by number: repeat_ and cycleRepeat index it
// with the enum's integer value. The enumerators must therefore be numbered 0, 1 and 2 in this
// same order.
constexpr RepeatMode repeatCycle[] = {RepeatMode::off, RepeatMode::all, RepeatMode::one};
} // namespace

PlayerViewModel::PlayerViewModel(QObject *parent) : GraphViewModel(parent)
{
    watchPlayer();
}

PlayerViewModel::PlayerViewModel(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent)
{
    watchPlayer();
}

void PlayerViewModel::watchPlayer()
{
    watch(currentTrackProvider, [this](const std::optional<Track> &track) { setTrack(track); });
    watch(isPlayingProvider, [this](bool playing) {
        if (playing == playing_)
            return;
        playing_ = playing;
        emit playingChanged();
    });
    watch(shuffleModeProvider, [this](bool shuffle) {
        if (shuffle == shuffle_)
            return;
        shuffle_ = shuffle;
        emit shuffleChanged();
    });
    watch(repeatModeProvider, [this](RepeatMode mode) {
        if (static_cast<int>(mode) == repeat_)
            return;
        repeat_ = static_cast<int>(mode);
        emit repeatModeChanged();
    });
    watch(volumeProvider, [this](const graph::AsyncValue<double> &volume) {
        const double value = volume.value().value_or(1.0);
        if (value == volume_)
            return;
        volume_ = value;
        emit volumeChanged();
    });
    watch(durationProvider,
          [this](const graph::AsyncValue<std::optional<std::chrono::milliseconds>> &duration) {
              // Both a stream without a value and an item without a duration become 0, which
              // progress and seekToFraction treat as unknown.
              const qint64 value =
                  duration.value() && *duration.value() ? (*duration.value())->count() : 0;
              if (value == durationMs_)
                  return;
              durationMs_ = value;
              emit durationChanged();
              // The progress property is notified by positionChanged but also depends on the
              // duration. At 30000 ms, a duration going from 60000 to 120000 moves it from 0.5 to
              // 0.25 with no change of position.
              emit positionChanged();
          });
}

TrackItem PlayerViewModel::track() const
{
    return track_ ? TrackItem(*track_) : TrackItem();
}

QString PlayerViewModel::repeatMode() const
{
    switch (repeatCycle[repeat_]) {
    case RepeatMode::off:
        return QStringLiteral("off");
    case RepeatMode::all:
        return QStringLiteral("all");
    case RepeatMode::one:
        return QStringLiteral("one");
    }
    return {};
}

QString PlayerViewModel::volumeIcon() const
{
    if (volume_ == 0.0)
        return QStringLiteral("volume_off");
    return volume_ >= 0.5 ? QStringLiteral("volume_up") : QStringLiteral("volume_down");
}

double PlayerViewModel::progress() const
{
    if (durationMs_ < 1)
        return 0.0;
    // Position and duration arrive on separate streams, so for a moment the position can exceed
    // the duration; 61000 of 60000 ms gives 1.0.
    return std::clamp(double(positionMs_) / double(durationMs_), 0.0, 1.0);
}

QString PlayerViewModel::durationText() const
{
    return DurationExtensions::formatted(std::chrono::milliseconds(durationMs_));
}

void PlayerViewModel::setTrack(std::optional<Track> track)
{
    if (track == track_)
        return;
    // Has to be worked out before track_ is overwritten. When only other details of the same track
    // changed, the like subscription is kept, so the like control does not fall back to Loading.
    const bool sameId = track && track_ && track->id == track_->id;
    track_ = std::move(track);
    emit trackChanged();
    // Starts the ticks with the first track and stops them with the last; going from one track to
    // another leaves the subscription as it is.
    followPosition(track_.has_value());
    if (sameId)
        return;
    // The old subscription goes before the state is reset, so that an answer about the previous
    // track cannot land on the new one.
    likeSubscription_ = Subscription();
    setLikeState(Loading);
    if (!track_)
        return;
    likeSubscription_ = container().listen(
        isTrackLikedProvider(track_->id),
        [this](const graph::AsyncValue<bool> &liked) {
            setLikeState(!liked.hasValue() ? Loading : *liked.value() ? Liked : NotLiked);
        },
        true);
}

void PlayerViewModel::followPosition(bool follow)
{
    // The subscription itself records whether the position is followed, so no separate flag can
    // disagree with it.
    if (follow == positionSubscription_.active())
        return;
    if (!follow) {
        // Ends the ticks first; otherwise one more could overwrite the reset to 0.
        positionSubscription_ = Subscription();
        setPosition(0);
        return;
    }
    // Ticks five times a second; unchanged positions (paused) repaint
    // nothing, and the text changes once a second. Without a track nothing
    // ticks at all.
    positionSubscription_ = container().listen(
        positionProvider,
        [this](const graph::AsyncValue<std::chrono::microseconds> &position) {
            setPosition(position.value() ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                               *position.value())
                                               .count()
                                         : 0);
        },
        true);
}

void PlayerViewModel::setPosition(qint64 positionMs)
{
    // At the start the position is already 0, so a first 0 returns here and the text keeps its
    // initial "0:00".
    if (positionMs == positionMs_)
        return;
    positionMs_ = positionMs;
    emit positionChanged();
    const QString text = DurationExtensions::formatted(std::chrono::milliseconds(positionMs));
    if (text != positionText_) {
        positionText_ = text;
        emit positionTextChanged();
    }
}

void PlayerViewModel::setLikeState(LikeState state)
{
    if (state == likeState_)
        return;
    likeState_ = state;
    emit likeStateChanged();
}

void PlayerViewModel::togglePlay()
{
    togglePlayPause(container());
}

void PlayerViewModel::skipToNext()
{
    runDetached(container().read(playerServiceProvider)->skipToNext(), QStringLiteral("Player"),
                QStringLiteral("skipToNext"));
}

void PlayerViewModel::skipToPrevious()
{
    runDetached(container().read(playerServiceProvider)->skipToPrevious(), QStringLiteral("Player"),
                QStringLiteral("skipToPrevious"));
}

void PlayerViewModel::toggleShuffle()
{
    setShuffleModeAndShow(container(), !container().read(shuffleModeProvider));
}

void PlayerViewModel::cycleRepeat()
{
    // Reads the provider rather than repeat_, so the step starts from the mode set last. The
    // remainder closes the circle: from one (2), (2 + 1) % 3 = 0 is off.
    const int current = static_cast<int>(container().read(repeatModeProvider));
    setRepeatModeAndShow(container(), repeatCycle[(current + 1) % 3]);
}

void PlayerViewModel::toggleMute()
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // container.
    orvo::toggleMute(container());
}

void PlayerViewModel::setVolume(double volume)
{
    setVolumeAndSave(container(), std::clamp(volume, 0.0, 1.0));
}

void PlayerViewModel::changeVolumeBy(double delta)
{
    orvo::changeVolumeBy(container(), delta);
}

void PlayerViewModel::seekToFraction(double fraction)
{
    if (durationMs_ < 1)
        return;
    // A fraction outside 0 to 1 is pulled to the nearer end. With a duration of 240000 ms, 0.25
    // seeks to 60000 and 1.2 to 240000.
    seekToMs(std::round(std::clamp(fraction, 0.0, 1.0) * double(durationMs_)));
}

void PlayerViewModel::seekToMs(double milliseconds)
{
    // Negative targets become 0 and fractions are rounded, so 1500.6 seeks to 1501 ms. There is no
    // upper limit here. The shown position moves only when positionProvider reports it.
    const auto target = std::chrono::milliseconds(std::llround(std::max(0.0, milliseconds)));
    runDetached(container().read(playerServiceProvider)->seek(target), QStringLiteral("Player"),
                QStringLiteral("seek"));
}

void PlayerViewModel::openArtist()
{
    if (track_ && !track_->artistId.isEmpty())
        container().read(appRouterProvider)->push(locations::artist(track_->artistId));
}

void PlayerViewModel::toggleLike()
{
    // Does not set likeState_; the icon changes once isTrackLikedProvider reports the new value.
    toggleLikeOfCurrentTrack(container());
}

} // namespace orvo
