#pragma once

#include "core/graph/graph.h"
#include "core/providers/app_providers.h"
#include "database/app_database_provider.h"
#include "features/player/data/audio_source_repository.h"
#include "features/player/data/play_queue_keeper.h"
#include "features/player/data/play_queue_store.h"
#include "features/player/data/player_service.h"
#include "features/player/domain/media_item.h"
#include "features/player/domain/playback_state.h"
#include "features/tracks/domain/track.h"
#include "shared/enums/repeat_mode.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvo {

// How screens reach playback. audioHandlerProvider (app_providers.h) and
// appDatabaseProvider (app_database_provider.h) come with this header.

extern const graph::Provider<std::shared_ptr<AudioSourceRepository>> audioSourceRepositoryProvider;
extern const graph::Provider<std::shared_ptr<PlayerService>> playerServiceProvider;

extern const graph::StreamProvider<PlaybackState> playbackStateProvider;
// False while no playback state is known.
extern const graph::Provider<bool> isPlayingProvider;
extern const graph::StreamProvider<std::optional<MediaItem>> currentMediaItemProvider;
// The track the current media item stands for; none without an item.
extern const graph::Provider<std::optional<Track>> currentTrackProvider;
// Sampled every 200 ms.
extern const graph::StreamProvider<std::chrono::microseconds> positionProvider;
extern const graph::StreamProvider<std::optional<std::chrono::milliseconds>> durationProvider;
// The queue in playing order.
extern const graph::StreamProvider<QList<MediaItem>> queueProvider;
// What the controls show; they set these together with calling the service.
extern const graph::StateProvider<RepeatMode> repeatModeProvider;
extern const graph::StateProvider<bool> shuffleModeProvider;
extern const graph::StreamProvider<double> volumeProvider;

// Sets the volume (0.0 to 1.0) at once and keeps it for the next start
// under "player_volume"; the volume change is not awaited.
void setVolumeAndSave(graph::ProviderContainer &container, double volume);

// Hands the sound settings to the audio handler now and at every change,
// for as long as the subscription lives.
[[nodiscard]] Subscription applySoundSettings(graph::ProviderContainer &container);

// What the play/pause, repeat and shuffle controls do, wherever they are (the
// player's buttons, the desktop's media controls); nothing is awaited.
void togglePlayPause(graph::ProviderContainer &container);
// Shows the setting on the controls and hands it to the player service.
void setRepeatModeAndShow(graph::ProviderContainer &container, RepeatMode mode);
void setShuffleModeAndShow(graph::ProviderContainer &container, bool enabled);
// What a page's play buttons and rows do; nothing is awaited, and what
// fails is logged (the player reports playback errors itself).
void playTrack(graph::ProviderContainer &container, Track track);
void playTracks(graph::ProviderContainer &container, QList<Track> tracks, int startIndex);
// Turns shuffle on, on the controls too, then plays the tracks in a new
// shuffled order.
void shuffleTracks(graph::ProviderContainer &container, QList<Track> tracks);
// What the global keys do, without a player view model; nothing is awaited.
void skipToNextTrack(graph::ProviderContainer &container);
void skipToPreviousTrack(graph::ProviderContainer &container);
// Steps the volume by delta, rounded to the hundredth so that repeated steps
// land on 0 and 1 exactly; mute goes to 0 and back to full.
void changeVolumeBy(graph::ProviderContainer &container, double delta);
void toggleMute(graph::ProviderContainer &container);
// Likes or unlikes the playing track and says which in a snack bar.
void toggleLikeOfCurrentTrack(graph::ProviderContainer &container);

extern const graph::Provider<std::shared_ptr<PlayQueueStore>> playQueueStoreProvider;
extern const graph::Provider<std::shared_ptr<PlayQueueKeeper>> playQueueKeeperProvider;
// Once signed in: the previous run's queue comes back paused (true when
// one did), and from then on the queue is kept for the next run. Keep it
// listened to for the whole run.
extern const graph::FutureProvider<bool> queueRestoreProvider;

// What signing out does to playback: the queue is no longer kept, then the
// session ends. The providers are read now; the action may run later.
std::function<QCoro::Task<>()> endPlaybackSession(graph::Ref &ref);

} // namespace orvo
