#pragma once

#include "core/async/async_event.h"
#include "core/async/subscription.h"
#include "features/player/domain/media_item.h"
#include "features/tracks/domain/track.h"
#include "shared/enums/repeat_mode.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class AudioSourceRepository;
class HistoryRepository;
class OrvoAudioHandler;
class RecommendationRepository;
struct SavedQueue;

// The one entry point of playback for the screens: resolves stream
// addresses, drives the audio handler, records each listen and extends the
// queue with related tracks when it runs low.
class PlayerService : public std::enable_shared_from_this<PlayerService> {
public:
    // Reorders the related tracks before they are appended.
    using Shuffle = std::function<void(QList<Track> &)>;

    static constexpr int kAutoQueueRemaining = 3;

    static std::shared_ptr<PlayerService>
    create(std::shared_ptr<OrvoAudioHandler> handler, std::shared_ptr<AudioSourceRepository> source,
           std::shared_ptr<HistoryRepository> history,
           std::shared_ptr<RecommendationRepository> recommendations, Shuffle shuffle = {});
    ~PlayerService();
    PlayerService(const PlayerService &) = delete;
    PlayerService &operator=(const PlayerService &) = delete;

    static MediaItem trackToMediaItem(const Track &track, const QString &url);

    QCoro::Task<> playTrack(Track track);
    QCoro::Task<> playTracks(QList<Track> tracks, int startIndex = 0);
    QCoro::Task<> addToQueue(Track track);
    // Queues the track to play right after the current one; false when it
    // has no stream address.
    QCoro::Task<bool> playNext(Track track);
    QCoro::Task<> removeFromQueue(MediaItem item);
    QCoro::Task<> clearQueue();
    QCoro::Task<> skipToQueueItem(MediaItem item);
    QCoro::Task<> play();
    QCoro::Task<> pause();
    QCoro::Task<> skipToNext();
    QCoro::Task<> skipToPrevious();
    QCoro::Task<> seek(std::chrono::microseconds position);
    QCoro::Task<> setRepeatMode(RepeatMode mode);
    QCoro::Task<> setShuffleMode(bool enabled);

    // Puts back a queue saved by an earlier run, paused. The restored item
    // was recorded and checked in the run that made it current.
    QCoro::Task<> restoreQueue(SavedQueue saved);

    // Stamp of the latest queue replacement; only ever increases.
    quint64 playRequestToken() const { return playRequestToken_; }
    // A generation for the current queue is running.
    bool isGeneratingAutoQueue() const { return generatingFor_ == playRequestToken_; }

private:
    PlayerService(std::shared_ptr<OrvoAudioHandler> handler,
                  std::shared_ptr<AudioSourceRepository> source,
                  std::shared_ptr<HistoryRepository> history,
                  std::shared_ptr<RecommendationRepository> recommendations, Shuffle shuffle);

    class ReplacementScope;

    // A new queue replaces the old one: later steps of older calls stop,
    // and the same track may be recorded and continued again.
    quint64 beginReplacement();
    // Until no queue replacement is running: an edit made meanwhile would
    // land in the emptied queue or be overwritten.
    QCoro::Task<> afterReplacements();
    void onCurrentItem(const MediaItem &item);
    void recordListen(const MediaItem &item);
    void checkAutoQueueTrigger(const MediaItem &item);
    QCoro::Task<> generateAutoQueue(Track seed);

    std::shared_ptr<OrvoAudioHandler> handler_;
    std::shared_ptr<AudioSourceRepository> source_;
    std::shared_ptr<HistoryRepository> history_;
    std::shared_ptr<RecommendationRepository> recommendations_;
    Shuffle shuffle_;
    quint64 playRequestToken_ = 0;
    std::optional<quint64> generatingFor_;
    std::optional<QString> lastAutoQueueTriggerId_;
    std::optional<QString> lastRecordedTrackId_;
    int replacementsRunning_ = 0;
    AsyncEvent replacementsFinished_;
    Subscription currentItemSubscription_;
};

} // namespace orvo
