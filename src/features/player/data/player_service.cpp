/*
 * Resolves tracks to stream addresses, hands them to the audio handler as queue items, and reacts
 * to the handler's current item by recording a listen and appending related tracks near the end of
 * the queue. The calls that replace the queue (playTrack, playTracks, restoreQueue) take a new
 * playRequestToken_ value and compare their stamp with it between steps, so an overtaken call
 * stops. They also hold a ReplacementScope, which addToQueue and playNext wait out before they
 * edit. The remaining playback calls go straight to the handler.
 */
#include "features/player/data/player_service.h"

#include "core/async/detached.h"
#include "features/player/data/audio_source_repository.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/play_queue_store.h"
#include "features/player/data/playback_log.h"
#include "features/player/domain/media_item_track.h"
#include "features/recommendations/recommendations_providers.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace orvo {

namespace {

// Used when the service is given no Shuffle of its own; pass one to get a repeatable order.
void systemShuffle(QList<Track> &tracks)
{
    std::shuffle(tracks.begin(), tracks.end(), *QRandomGenerator::global());
}

// Keeps percent-escapes, so the text parses back to the same address: "a%20b" stays as it is,
// where the default form of toString() would give "a b".
QString addressText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

std::shared_ptr<PlayerService>
PlayerService::create(std::shared_ptr<OrvoAudioHandler> handler,
                      std::shared_ptr<AudioSourceRepository> source,
                      std::shared_ptr<HistoryRepository> history,
                      std::shared_ptr<RecommendationRepository> recommendations, Shuffle shuffle)
{
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<PlayerService> service(
        new PlayerService(std::move(handler), std::move(source), std::move(history),
                          std::move(recommendations), std::move(shuffle)));
    // Subscribed once the service is shared: the current item (if any)
    // arrives at once and may start work that keeps the service alive.
    std::weak_ptr<PlayerService> weak = service;
    service->currentItemSubscription_ =
        service->handler_->mediaItem().subscribe([weak](const std::optional<MediaItem> &item) {
            // A shared pointer captured here would make a cycle, since the service owns the
            // handler. The locked pointer keeps the service alive for the length of the call; an
            // empty item means nothing is current and is ignored.
            if (auto self = weak.lock(); self && item)
                self->onCurrentItem(*item);
        });
    return service;
}

// An empty shuffle is replaced by systemShuffle, so generateAutoQueue can call shuffle_ without
// testing it.
PlayerService::PlayerService(std::shared_ptr<OrvoAudioHandler> handler,
                             std::shared_ptr<AudioSourceRepository> source,
                             std::shared_ptr<HistoryRepository> history,
                             std::shared_ptr<RecommendationRepository> recommendations,
                             Shuffle shuffle)
    : handler_(std::move(handler)), source_(std::move(source)), history_(std::move(history)),
      recommendations_(std::move(recommendations)),
      shuffle_(shuffle ? std::move(shuffle) : Shuffle(&systemShuffle))
{
}

PlayerService::~PlayerService() = default;

// Marks a queue replacement as running for as long as it lives; queue edits
// wait for the last one to end.
class PlayerService::ReplacementScope {
public:
    explicit ReplacementScope(PlayerService &service) : service_(service)
    {
        // A count, not a flag, because a newer replacement can start while an older one is still
        // suspended: 1, 2, 1, 0, and only the last step wakes the waiters.
        ++service_.replacementsRunning_;
    }
    // Runs on every way out of the coroutine, early co_return and exception included, so waiting
    // edits are not held up by a replacement that gave up.
    ~ReplacementScope()
    {
        if (--service_.replacementsRunning_ == 0)
            service_.replacementsFinished_.fire();
    }
    // A copy would count down twice for one count up.
    ReplacementScope(const ReplacementScope &) = delete;
    ReplacementScope &operator=(const ReplacementScope &) = delete;

private:
    // A plain reference: the coroutines declare their shared pointer to the service before the
    // scope, so the scope is destroyed first.
    PlayerService &service_;
};

// Returns without suspending when no replacement runs. The condition is tested again after each
// wake-up, because another replacement may have begun before this waiter resumed.
QCoro::Task<> PlayerService::afterReplacements()
{
    // Waiters resume in the order they began waiting, so edits keep their order.
    while (replacementsRunning_ > 0)
        co_await replacementsFinished_;
}

MediaItem PlayerService::trackToMediaItem(const Track &track, const QString &url)
{
    MediaItem item;
    item.id = track.id;
    item.title = track.title;
    item.album = track.albumTitle;
    item.artist = track.artistName;
    item.duration = std::chrono::milliseconds(track.durationMs);
    if (track.coverUrl)
        item.artUri = QUrl(*track.coverUrl);
    item.playable = true;
    item.extras = {{QStringLiteral("url"), url}};
    return item;
}

// Call it before the first await of a replacement and keep the result. If the token goes from 4 to
// 5, a call still holding 4 stops at its next comparison. Clearing both ids lets the same track
// count as new in the new queue.
quint64 PlayerService::beginReplacement()
{
    lastRecordedTrackId_.reset();
    lastAutoQueueTriggerId_.reset();
    return ++playRequestToken_;
}

// ---- playing ----

QCoro::Task<> PlayerService::playTrack(Track track)
{
    // The coroutine frame holds only a raw this; the shared pointer keeps the service alive across
    // the awaits.
    const auto self = shared_from_this();
    const ReplacementScope replacing(*this);
    const quint64 stamp = beginReplacement();
    // This call starts the generation for its track itself (below): the
    // trigger must not start a second one when the item becomes current.
    lastAutoQueueTriggerId_ = track.id;
    try {
        logPlaybackInfo(QStringLiteral("[PlayerService] playTrack: fetching URL for track ") +
                        track.id + QStringLiteral("..."));
        // Looked up before the queue is cleared, so a track without an address, or a lookup that
        // throws, leaves the old queue in place.
        const std::optional<QUrl> url = co_await source_->getStreamUrl(track.id);
        if (stamp != playRequestToken_)
            co_return;
        logPlaybackInfo(QStringLiteral("[PlayerService] playTrack: URL resolved to ") +
                        (url ? addressText(*url) : QStringLiteral("null")));
        if (!url)
            co_return;
        const MediaItem item = trackToMediaItem(track, addressText(*url));
        co_await handler_->clearQueue();
        if (stamp != playRequestToken_)
            co_return;
        co_await handler_->addQueueItem(item);
        if (stamp != playRequestToken_)
            co_return;
        logPlaybackInfo(QStringLiteral("[PlayerService] playTrack: Playing..."));
        runDetached(handler_->play(), QStringLiteral("PlayerService"), QStringLiteral("play"));
        // QCoro tasks start at once, so the generation takes its stamp here; with no await since
        // the last comparison, that stamp is still this call's. It goes on by itself while the
        // skip below is awaited.
        generateAutoQueue(track);
        co_await handler_->skipToQueueItem(0);
        logPlaybackInfo(QStringLiteral("[PlayerService] playTrack: Play called successfully."));
    } catch (const std::exception &error) {
        // Failures end here: the caller's await finishes normally and only the log tells of them.
        logPlaybackInfo(QStringLiteral("[PlayerService] playTrack ERROR: ") + textOf(error));
    }
}

QCoro::Task<> PlayerService::playTracks(QList<Track> tracks, int startIndex)
{
    // Leaves before a stamp is taken, so an empty list neither touches the queue nor stops an
    // older call.
    if (tracks.isEmpty())
        co_return;
    const auto self = shared_from_this();
    // With 10 tracks, 12 becomes 9 and -1 becomes 0. The upper bound is valid only because the
    // list is not empty.
    const int start = std::clamp(startIndex, 0, static_cast<int>(tracks.size()) - 1);
    const ReplacementScope replacing(*this);
    const quint64 stamp = beginReplacement();
    try {
        // Unlike playTrack, this empties the queue first, so it stays empty while the addresses
        // are looked up one by one.
        co_await handler_->clearQueue();
        QList<MediaItem> items;
        for (const Track &track : tracks) {
            // On the first pass this covers the wait for clearQueue() above.
            if (stamp != playRequestToken_)
                co_return;
            const std::optional<QUrl> url = co_await source_->getStreamUrl(track.id);
            if (stamp != playRequestToken_)
                co_return;
            if (url)
                items.append(trackToMediaItem(track, addressText(*url)));
        }
        if (items.isEmpty())
            co_return;
        co_await handler_->addQueueItems(items);
        if (stamp != playRequestToken_)
            co_return;
        runDetached(handler_->play(), QStringLiteral("PlayerService"), QStringLiteral("play"));
        // The index counts the items built: tracks without an address shift it.
        if (start < items.size()) {
            // A shuffled order that put items before the start would never
            // play them: the start comes first.
            handler_->reshuffleStartingWith(start);
            co_await handler_->skipToQueueItem(start);
        }
    } catch (const std::exception &error) {
        logPlaybackInfo(QStringLiteral("[PlayerService] playTracks ERROR: ") + textOf(error));
    }
}

// A track without an address is dropped without a word. Nothing is caught here, so a failed lookup
// reaches the caller.
QCoro::Task<> PlayerService::addToQueue(Track track)
{
    const auto self = shared_from_this();
    const std::optional<QUrl> url = co_await source_->getStreamUrl(track.id);
    // Waits after the lookup, not before it, so that a replacement begun during the lookup is
    // waited out too.
    co_await afterReplacements();
    if (url)
        co_await handler_->addQueueItem(trackToMediaItem(track, addressText(*url)));
}

QCoro::Task<bool> PlayerService::playNext(Track track)
{
    const auto self = shared_from_this();
    const std::optional<QUrl> url = co_await source_->getStreamUrl(track.id);
    if (!url)
        co_return false;
    // The edit follows the wait directly; another await between them would let a new replacement
    // in.
    co_await afterReplacements();
    co_await handler_->insertQueueItemNext(trackToMediaItem(track, addressText(*url)));
    co_return true;
}

QCoro::Task<> PlayerService::restoreQueue(SavedQueue saved)
{
    const auto self = shared_from_this();
    // The listener queued something before the saved queue was read: that wins.
    if (!handler_->queue().value().isEmpty())
        co_return;
    const ReplacementScope replacing(*this);
    const quint64 stamp = beginReplacement();
    QList<MediaItem> items;
    // Maps a saved position to its place in items, with -1 for an entry that was not restored.
    // Saved A, B, C with no address for B gives 0, -1, 1.
    QList<int> restoredIndex(saved.tracks.size(), -1);
    for (int i = 0; i < saved.tracks.size(); ++i) {
        const std::optional<Track> &track = saved.tracks.at(i);
        if (!track)
            continue;
        std::optional<QUrl> url;
        // Caught for each track, so one failed lookup costs that track and not the whole queue.
        try {
            url = co_await source_->getStreamUrl(track->id);
        } catch (const std::exception &error) {
            logPlaybackInfo(QStringLiteral("[PlayerService] restoreQueue: skipped ") + track->id +
                            QStringLiteral(": ") + textOf(error));
        }
        // Something was played meanwhile: that queue wins.
        if (stamp != playRequestToken_)
            co_return;
        if (!url)
            continue;
        // The size before the append is the index the new item gets.
        restoredIndex[i] = static_cast<int>(items.size());
        items.append(trackToMediaItem(*track, addressText(*url)));
    }
    if (items.isEmpty())
        co_return;

    // The saved current item, else the first restored one after it; the
    // saved position belongs to the saved item only.
    int current = 0;
    // With 0, -1, 1 and a saved index of 1, the search passes B and settles on C, at place 1. A
    // negative index searches from the start; if nothing is found, the first restored item stays
    // current.
    for (int i = std::max(saved.currentIndex, 0); i < restoredIndex.size(); ++i) {
        if (restoredIndex.at(i) != -1) {
            current = restoredIndex.at(i);
            break;
        }
    }
    // In the same example B's entry is -1, not 1, so C starts from zero instead of B's position.
    // The range tests must come before at().
    const bool savedItemRestored = saved.currentIndex >= 0 &&
                                   saved.currentIndex < restoredIndex.size() &&
                                   restoredIndex.at(saved.currentIndex) == current;
    QList<int> shuffleOrder;
    if (saved.shuffleOrder) {
        // Translates the saved order to the new places and leaves out lost entries: 2, 1, 0
        // becomes 1, 0 when B is missing.
        for (int index : *saved.shuffleOrder) {
            if (index >= 0 && index < restoredIndex.size() && restoredIndex.at(index) != -1)
                shuffleOrder.append(restoredIndex.at(index));
        }
    }
    // Set before the handler makes the item current, so that onCurrentItem finds both ids equal
    // and neither records a listen nor starts a generation. Both lines read items, which is moved
    // away below.
    lastRecordedTrackId_ = items.at(current).id;
    lastAutoQueueTriggerId_ = items.at(current).id;
    const std::chrono::microseconds position =
        savedItemRestored ? saved.position : std::chrono::milliseconds(0);
    // A named task: GCC 12 may destroy the temporaries of an awaited
    // expression (the task among them) while the handler still runs it.
    auto restoring = handler_->restoreQueue(std::move(items), current,
                                            saved.shuffleOrder.has_value(),
                                            std::move(shuffleOrder), position);
    co_await std::move(restoring);
}

// ---- forwarded to the handler ----

QCoro::Task<> PlayerService::removeFromQueue(MediaItem item)
{
    co_await handler_->removeQueueItemByMediaItem(std::move(item));
}

QCoro::Task<> PlayerService::clearQueue()
{
    co_await handler_->clearQueue();
}

QCoro::Task<> PlayerService::skipToQueueItem(MediaItem item)
{
    co_await handler_->skipToQueueItemByMediaItem(std::move(item));
}

QCoro::Task<> PlayerService::play()
{
    co_await handler_->play();
}

QCoro::Task<> PlayerService::pause()
{
    co_await handler_->pause();
}

QCoro::Task<> PlayerService::skipToNext()
{
    co_await handler_->skipToNext();
}

QCoro::Task<> PlayerService::skipToPrevious()
{
    co_await handler_->skipToPrevious();
}

QCoro::Task<> PlayerService::seek(std::chrono::microseconds position)
{
    co_await handler_->seek(position);
}

QCoro::Task<> PlayerService::setRepeatMode(RepeatMode mode)
{
    // Everything other than off and all becomes one, so a new RepeatMode value needs its own case
    // here.
    const AudioServiceRepeatMode serviceMode =
        mode == RepeatMode::off   ? AudioServiceRepeatMode::none
        : mode == RepeatMode::all ? AudioServiceRepeatMode::all
                                  : AudioServiceRepeatMode::one;
    co_await handler_->setRepeatMode(serviceMode);
}

QCoro::Task<> PlayerService::setShuffleMode(bool enabled)
{
    co_await handler_->setShuffleMode(enabled ? AudioServiceShuffleMode::all
                                              : AudioServiceShuffleMode::none);
}

// ---- listens and the auto-queue ----

void PlayerService::onCurrentItem(const MediaItem &item)
{
    // Each step keeps its own last id, so one can skip an item that the other still handles.
    recordListen(item);
    checkAutoQueueTrigger(item);
}

void PlayerService::recordListen(const MediaItem &item)
{
    // Only repeats in a row are skipped: A, A, B, A records A, B, A.
    if (lastRecordedTrackId_ == item.id)
        return;
    lastRecordedTrackId_ = item.id;
    Track track = trackFromMediaItem(item);
    const QVariant isrc = item.extras.value(QStringLiteral("isrc"));
    // A missing key gives an invalid QVariant, which fails this test and leaves the track's isrc
    // as it was.
    if (isrc.typeId() == QMetaType::QString)
        track.isrc = isrc.toString();
    history_->addListen(std::move(track));
}

void PlayerService::checkAutoQueueTrigger(const MediaItem &item)
{
    // Also holds back the item that playTrack or restoreQueue marked beforehand.
    if (lastAutoQueueTriggerId_ == item.id)
        return;
    // Counted in playing order: with shuffle on, what remains is what the
    // listener will still hear.
    const QList<MediaItem> &queue = handler_->effectiveQueueStream().value();
    if (queue.isEmpty())
        return;
    // The current item's own place: related tracks may repeat queued ones,
    // and the first copy of an id would count far from the end.
    qsizetype index = handler_->playQueue().playingPosition();
    // The place is used only if it lies in the published queue and holds this very item; otherwise
    // the first entry with the same id has to do.
    if (index < 0 || index >= queue.size() || queue.at(index).id != item.id) {
        const auto found =
            std::find_if(queue.cbegin(), queue.cend(),
                         [&item](const MediaItem &entry) { return entry.id == item.id; });
        if (found == queue.cend())
            return;
        index = std::distance(queue.cbegin(), found);
    }
    // The current item counts as remaining. In a queue of 10, index 6 leaves 4 and nothing
    // happens; index 7 leaves 3 and the generation starts.
    if (queue.size() - index > kAutoQueueRemaining)
        return;
    // Set only once the limit is reached, so an item passed over earlier is checked again if it is
    // reported again.
    lastAutoQueueTriggerId_ = item.id;
    Track seed;
    seed.id = item.id;
    seed.title = item.title;
    seed.artistName = item.artist.value_or(QString());
    seed.durationMs = item.duration ? item.duration->count() : 0;
    generateAutoQueue(std::move(seed));
}

QCoro::Task<> PlayerService::generateAutoQueue(Track seed)
{
    // One generation per queue; one still running for a replaced queue
    // must not hold back the new queue's own.
    if (generatingFor_ == playRequestToken_)
        co_return;
    const auto self = shared_from_this();
    const quint64 stamp = playRequestToken_;
    // Marked before the first await, so a second call for the same queue returns at the top. An
    // empty generatingFor_ equals no token.
    generatingFor_ = stamp;
    try {
        logPlaybackInfo(QStringLiteral("[PlayerService] Generating contextual queue for ") +
                        seed.title + QStringLiteral("..."));
        const QList<Track> related = co_await recommendations_->getAutoplayTracks(seed);
        QList<Track> kept;
        QSet<QString> seen;
        for (const Track &track : related) {
            // For seed A, the related tracks A, B, B, C leave B, C.
            if (track.id == seed.id || seen.contains(track.id))
                continue;
            seen.insert(track.id);
            kept.append(track);
        }
        shuffle_(kept);
        QList<MediaItem> items;
        for (const Track &track : kept) {
            // A break, not a co_return, so that the mark is still cleared at the end.
            if (stamp != playRequestToken_)
                break;
            if (const std::optional<QUrl> url = co_await source_->getStreamUrl(track.id))
                items.append(trackToMediaItem(track, addressText(*url)));
        }
        // Covers both the break above and a replacement made during the last lookup.
        if (stamp != playRequestToken_) {
            logPlaybackInfo(
                QStringLiteral("[PlayerService] Auto-queue result dropped: the queue was "
                               "replaced."));
        } else if (!items.isEmpty()) {
            // Queued tracks are appended again: dropping them would leave
            // nothing to append once an artist's tracks have all played.
            co_await handler_->addQueueItems(items);
            logPlaybackInfo(QStringLiteral("[PlayerService] Appended ") +
                            QString::number(items.size()) + QStringLiteral(" auto-queue tracks."));
        }
    } catch (const std::exception &error) {
        // Swallowed so that the clearing below still runs; the next item near the end can start a
        // new attempt.
        logPlaybackInfo(QStringLiteral("[PlayerService] Auto-queue generation error: ") +
                        textOf(error));
    }
    // Clears only its own mark: if generation 5 ends while 6 runs for the new queue, the 6 must
    // stay or a second generation could start beside it.
    if (generatingFor_ == stamp)
        generatingFor_.reset();
}

} // namespace orvo
