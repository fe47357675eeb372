#include "features/player/data/play_queue_saver.h"

#include "core/utils/log_categories.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/play_queue_store.h"
#include "features/player/domain/media_item_track.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace orvo {

namespace {

QCoro::Task<> writeTracks(std::shared_ptr<PlayQueueStore> store, QList<Track> tracks)
{
    try {
        co_await store->saveTracks(std::move(tracks));
    } catch (const std::exception &error) {
        qCWarning(playbackLog).noquote()
            << QStringLiteral("[PlayQueueStore] Could not save the queue: ") +
                   QString::fromUtf8(error.what());
    }
}

} // namespace

PlayQueueSaver::PlayQueueSaver(std::shared_ptr<OrvoAudioHandler> handler,
                               std::shared_ptr<PlayQueueStore> store)
    : handler_(std::move(handler)), store_(std::move(store))
{
    currentId_ = handler_->mediaItem().value() ? std::optional(handler_->mediaItem().value()->id)
                                               : std::nullopt;
    // The store holds what was just restored, or the queue of an earlier run
    // that could not be restored (offline): only changes from here on are
    // written, so a start that restored nothing does not wipe it.
    savedTracks_ = queuedTracks();
    // Subscribing delivers the current values: those are not changes.
    ignoreChanges_ = true;
    subscriptions_.push_back(
        handler_->queue().subscribe([this](const QList<MediaItem> &) { scheduleSave(); }));
    // Shuffle changes the playing order without changing the queue.
    subscriptions_.push_back(handler_->effectiveQueueStream().subscribe(
        [this](const QList<MediaItem> &) { scheduleSave(); }));
    subscriptions_.push_back(
        handler_->mediaItem().subscribe([this](const std::optional<MediaItem> &item) {
            const std::optional<QString> id = item ? std::optional(item->id) : std::nullopt;
            if (id == currentId_)
                return;
            currentId_ = id;
            store_->savePosition(std::chrono::milliseconds(0));
            scheduleSave();
        }));
    // Paused or stopped: the position stays where it is until playback resumes.
    subscriptions_.push_back(
        handler_->playbackState().subscribe([this](const PlaybackState &state) {
            if (!state.playing && !ignoreChanges_)
                savePosition();
        }));
    ignoreChanges_ = false;
    if (auto *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &context_, [this] {
            if (savePending_)
                saveNow();
            savePosition();
        });
}

PlayQueueSaver::~PlayQueueSaver() = default;

void PlayQueueSaver::savePosition()
{
    // Until the current item has opened the engine reports 0, not where the
    // listener was: the stored position stays.
    const ProcessingState state = handler_->player().processingState();
    if (!handler_->mediaItem().value() || state == ProcessingState::idle ||
        state == ProcessingState::loading)
        return;
    store_->savePosition(
        std::chrono::duration_cast<std::chrono::milliseconds>(handler_->player().position()));
}

void PlayQueueSaver::scheduleSave()
{
    if (ignoreChanges_)
        return;
    // The handler publishes before it has moved its current index: save once
    // it has finished the change.
    if (savePending_)
        return;
    savePending_ = true;
    QTimer::singleShot(0, &context_, [this] { saveNow(); });
}

void PlayQueueSaver::saveNow()
{
    savePending_ = false;
    saveTracksIfChanged();
    saveCursor();
}

QList<Track> PlayQueueSaver::queuedTracks() const
{
    QList<Track> tracks;
    for (const MediaItem &item : handler_->queue().value())
        tracks.append(trackFromMediaItem(item));
    return tracks;
}

void PlayQueueSaver::saveTracksIfChanged()
{
    QList<Track> tracks = queuedTracks();
    if (savedTracks_ == tracks)
        return;
    savedTracks_ = tracks;
    // Writes reach the database's one worker in order: the latest one lands last.
    writeTracks(store_, std::move(tracks));
}

void PlayQueueSaver::saveCursor()
{
    std::optional<QList<int>> shuffleOrder;
    if (handler_->shuffleEnabled())
        shuffleOrder = handler_->shuffleIndices();
    store_->saveCursor(handler_->currentIndex(), shuffleOrder);
}

} // namespace orvo
