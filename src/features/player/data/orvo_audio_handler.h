#pragma once

#include "core/async/subscription.h"
#include "core/async/value_stream.h"
#include "features/player/data/audio_engine.h"
#include "features/player/data/position_stream.h"
#include "features/player/data/stopwatch.h"
#include "features/player/domain/media_item.h"
#include "features/player/domain/media_session_enums.h"
#include "features/player/domain/play_queue.h"
#include "features/player/domain/playback_state.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo {

class TaskbarButtons;

// The single playback handler: plays the current item of its play queue on
// its audio engine, one item at a time, moves through the queue as tracks end
// or the listener skips, publishes what plays, and keeps the taskbar's
// playback buttons. What comes next is the PlayQueue's to say.
class OrvoAudioHandler {
public:
    // What the handler reads from outside: wall-clock milliseconds (where a
    // shuffled item is inserted), a monotonic clock (the position estimate)
    // and a uniform random permutation (the shuffle order).
    struct Dependencies {
        std::function<qint64()> millisecondsSinceEpoch;
        Stopwatch::Clock monotonic;
        PlayQueue::Shuffle shuffle;
        static Dependencies system();
    };

    // The program's handler: libmpv on the default audio output, and the
    // platform's taskbar buttons.
    OrvoAudioHandler();
    OrvoAudioHandler(std::unique_ptr<AudioEngine> engine,
                     std::shared_ptr<TaskbarButtons> taskbarButtons,
                     Dependencies dependencies = Dependencies::system());
    ~OrvoAudioHandler();
    OrvoAudioHandler(const OrvoAudioHandler &) = delete;
    OrvoAudioHandler &operator=(const OrvoAudioHandler &) = delete;

    // Published state; each stream delivers its current value first.
    ValueStream<PlaybackState> &playbackState() { return playbackState_; }
    ValueStream<QList<MediaItem>> &queue() { return queue_; }
    ValueStream<std::optional<MediaItem>> &mediaItem() { return mediaItem_; }
    ValueStream<QList<MediaItem>> &effectiveQueueStream() { return effectiveQueue_; }
    ValueStream<double> &volumeStream() { return player_->volumeStream(); }
    // A new stream on every call; each subscriber gets a value every 200 ms,
    // the first 200 ms after subscribing.
    std::unique_ptr<PositionStream> positionStream();
    // The position the screens show, now: the engine's, or the estimate
    // while the engine reports none.
    std::chrono::microseconds estimatedPosition() const;
    // The target of each seek, restarts of the track included.
    ValueStream<std::chrono::microseconds> &seekStream() { return seeks_; }

    AudioEngine &player() { return *player_; }
    TaskbarButtons &taskbarButtons() { return *taskbarButtons_; }
    const PlayQueue &playQueue() const { return playQueue_; }
    const QList<int> &shuffleIndices() const { return playQueue_.shuffleIndices(); }
    int currentIndex() const { return playQueue_.currentIndex(); }
    bool shuffleEnabled() const { return playQueue_.shuffled(); }
    bool playRequested() const { return playRequested_; }
    // The queue index skipToNext / skipToPrevious would move to; -1 when none.
    int nextIndex() const { return playQueue_.nextIndex(wraps()); }
    int previousIndex() const { return playQueue_.previousIndex(wraps()); }

    // Queue editing and navigation. Indices refer to the queue in insertion order.
    QCoro::Task<> addQueueItem(MediaItem item);
    QCoro::Task<> addQueueItems(QList<MediaItem> items);
    // Puts the item right after the current one in playing order (shuffle
    // order included); with an empty queue it becomes current and loads.
    QCoro::Task<> insertQueueItemNext(MediaItem item);
    QCoro::Task<> removeQueueItemAt(int index);
    QCoro::Task<> removeQueueItemByMediaItem(MediaItem item);
    QCoro::Task<> clearQueue();
    // Ends a listener's session (sign-out): playback stops, the queue
    // empties and no item is current.
    QCoro::Task<> endSession();
    QCoro::Task<> skipToQueueItem(int index);
    QCoro::Task<> skipToQueueItemByMediaItem(MediaItem item);
    QCoro::Task<> skipToNext();
    QCoro::Task<> skipToPrevious();
    QCoro::Task<> setShuffleMode(AudioServiceShuffleMode mode);
    // Makes the shuffle order anew with `index` first, so that a queue
    // started from that item plays every item once; nothing while shuffle is
    // off or for an index outside the queue.
    void reshuffleStartingWith(int index);
    QCoro::Task<> setRepeatMode(AudioServiceRepeatMode mode);
    // Puts back a queue kept from an earlier run: the items, the shuffle
    // order (made anew when shuffle is on and the order does not fit) and the
    // current item, loaded paused at position. Nothing plays.
    QCoro::Task<> restoreQueue(QList<MediaItem> items, int currentIndex, bool shuffle,
                               QList<int> shuffleOrder, std::chrono::microseconds position);

    // Transport.
    QCoro::Task<> play();
    QCoro::Task<> pause();
    QCoro::Task<> seek(std::chrono::microseconds position);
    QCoro::Task<> setVolume(double volume);
    // Loudness normalisation and equaliser, in force at once.
    QCoro::Task<> setSoundSettings(SoundSettings settings);

private:
    // What a load came to: the step went through (a source the engine could
    // not open included: the listener was told), there was nothing to do (no
    // current item, no address, or a newer load took over), or every item
    // failed in a row and playback stopped.
    enum class LoadResult { loaded, nothingToDo, gaveUp };
    // Where the newest load stands: preparing until the engine is given the
    // source (a seek meanwhile is kept for it), opening until the engine
    // opened it.
    enum class LoadStage { none, preparing, opening };

    // The engine's loop mode is where repeat is kept: with repeat all the
    // playing order wraps round.
    bool wraps() const;
    // Publishes the queue and the order it plays in.
    void publishQueue();
    void publishPlayingOrder();

    // Loads the item at currentIndex into the engine and starts it when
    // playback is wanted.
    QCoro::Task<LoadResult> _playCurrentIndex();
    QCoro::Task<LoadResult> moveToNext();
    QCoro::Task<> onTrackCompleted();
    // Gives the engine the item that follows the current one in playing
    // order, so that it starts with no gap; nothing while a load is under
    // way (the load prepares once done).
    void prepareNext();
    // The engine moved on to the prepared item: it becomes current.
    void onAdvance(const SourceAdvance &advance);
    QCoro::Task<> reloadCurrent();
    QCoro::Task<> stopAtEndOfQueue();
    void onOutputFailure();
    // Makes every load still awaiting the engine do nothing more; returns the
    // stamp of the load that begins now.
    quint64 supersedeLoads();

    PlaybackState stateFor(const PlaybackEvent &event) const;
    void publishPlaying(bool playing);
    void rebuildTaskbarButtons();

    ValueStream<PlaybackState> playbackState_;
    ValueStream<QList<MediaItem>> queue_;
    ValueStream<std::optional<MediaItem>> mediaItem_;
    std::unique_ptr<AudioEngine> player_;
    std::shared_ptr<TaskbarButtons> taskbarButtons_;
    Dependencies dependencies_;
    PlayQueue playQueue_;
    bool playRequested_ = false;
    ValueStream<QList<MediaItem>> effectiveQueue_;
    Stopwatch positionStopwatch_;
    std::chrono::microseconds positionOffset_{0};
    int consecutiveLoadFailures_ = 0;
    // The queue index of the item the engine has as its next source; -1: none.
    int preparedIndex_ = -1;
    quint64 advancesSeen_ = 0;
    quint64 loadStamp_ = 0;
    LoadStage loadStage_ = LoadStage::none;
    std::chrono::microseconds seekOnLoad_{0};
    ValueStream<std::chrono::microseconds> seeks_;
    std::vector<Subscription> subscriptions_;
};

} // namespace orvo
