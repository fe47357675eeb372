/*
 * Turns a track list, an entity id and an entity type into one button state, and starts the
 * downloads and removals behind it. A setter that receives a new value calls subscribe(), which
 * drops the old watches and lets new ones fill marked_, allDownloaded_ and batch_; mode() and
 * removable() are computed from those fields on each read. download() and remove() leave these
 * fields alone: they change the marks and the queue, and the outcome returns through the watches.
 */
#include "features/downloads/presentation/download_button_view_model.h"

#include "core/utils/log_categories.h"
#include "core/utils/snack_bar_helper.h"
#include "features/downloads/downloads_providers.h"

#include <QDebug>

#include <utility>

namespace orvo {

DownloadButtonViewModel::DownloadButtonViewModel(QObject *parent) : GraphViewModel(parent) {}

DownloadButtonViewModel::DownloadButtonViewModel(graph::ProviderContainer &container,
                                                 QObject *parent)
    : GraphViewModel(container, parent)
{
}

void DownloadButtonViewModel::setTracks(const QVariant &tracks)
{
    // A variant that cannot be converted to this list type yields an empty list, which hides the
    // button.
    QList<Track> list = tracks.value<QList<Track>>();
    if (list == tracks_)
        return;
    tracks_ = std::move(list);
    // ids_ must match tracks_ before subscribe() runs, since it is the key of both batch
    // providers.
    ids_.clear();
    for (const Track &track : std::as_const(tracks_))
        ids_.append(track.id);
    emit tracksChanged();
    subscribe();
}

void DownloadButtonViewModel::setEntityId(const QString &id)
{
    if (id == entityId_)
        return;
    entityId_ = id;
    emit entityChanged();
    subscribe();
}

void DownloadButtonViewModel::setEntityType(const QString &type)
{
    if (type == entityType_)
        return;
    entityType_ = type;
    emit entityChanged();
    subscribe();
}

DownloadButtonViewModel::Mode DownloadButtonViewModel::mode() const
{
    if (tracks_.isEmpty())
        return Hidden;
    // Tested before the marks and files, so a marked collection that is downloading again shows
    // Progress, not Done.
    if (batch_ &&
        (batch_->status == DownloadStatus::queued || batch_->status == DownloadStatus::downloading))
        return Progress;
    // Marked is not enough: a download that failed left files missing.
    return marked_ && allDownloaded_ ? Done : Download;
}

bool DownloadButtonViewModel::removable() const
{
    return marked_ && mode() != Progress && !tracks_.isEmpty();
}

void DownloadButtonViewModel::subscribe()
{
    // The watches go first, so that callbacks for the previous collection do not write into the
    // fields reset below.
    clearWatches();
    batch_.reset();
    batchSeen_ = false;
    marked_ = false;
    allDownloaded_ = false;
    if (!tracks_.isEmpty()) {
        // With any other entity type neither mark provider is watched, so marked_ stays false and
        // Done is out of reach.
        const auto onMarks = [this](const QStringList &ids) {
            marked_ = ids.contains(entityId_);
            emit changed();
        };
        if (entityType_ == QLatin1String("playlist"))
            watch(offlinePlaylistsProvider, onMarks);
        else if (entityType_ == QLatin1String("album"))
            watch(offlineAlbumsProvider, onMarks);
        watch(isBatchDownloadedProvider(ids_), [this](const graph::AsyncValue<bool> &value) {
            // Loading without a value is skipped, which keeps the last answer on screen during a
            // recheck. An error without a value counts as not downloaded.
            if (value.hasValue() || value.hasError()) {
                allDownloaded_ = value.hasValue() && *value.value();
                emit changed();
            }
        });
        watch(batchDownloadStateProvider(ids_),
              [this](const std::optional<DownloadState> &batch) { showBatch(batch); });
    }
    emit changed();
}

void DownloadButtonViewModel::showBatch(const std::optional<DownloadState> &batch)
{
    // Both flags describe the previous state, so they are taken before batch_ is overwritten.
    const bool wasRunning = batch_ && (batch_->status == DownloadStatus::queued ||
                                       batch_->status == DownloadStatus::downloading);
    const bool wasFailed = batch_ && batch_->status == DownloadStatus::failed;
    // False for the first state of a subscription. Downloading then failed shows a message; failed
    // as the first state, or failed twice in a row, does not.
    const bool change = std::exchange(batchSeen_, true);
    batch_ = batch;
    if (change && batch && batch->status == DownloadStatus::failed && !wasFailed)
        SnackBarHelper::_showSnackBar(QStringLiteral("Échec du téléchargement : ") +
                                      batch->error.value_or(QStringLiteral("Erreur réseau")));
    // The files on disk decide the done icon: look again once a run ends.
    if (wasRunning && batch &&
        (batch->status == DownloadStatus::completed || batch->status == DownloadStatus::failed))
        container().invalidate(isBatchDownloadedProvider(ids_));
    emit changed();
}

void DownloadButtonViewModel::download()
{
    if (tracks_.isEmpty() || mode() == Progress)
        return;
    // Not awaited: saving the mark and downloading proceed independently, and storeMark() handles
    // its own exceptions.
    storeMark(true);
    container().readNotifier(downloadQueueProvider)->downloadTracks(tracks_);
}

QCoro::Task<> DownloadButtonViewModel::storeMark(bool marked)
{
    // Copied before the first suspension, because the setters may switch to another collection
    // while the write is pending.
    const QString id = entityId_;
    const bool album = entityType_ == QLatin1String("album");
    if (!album && entityType_ != QLatin1String("playlist"))
        co_return;
    try {
        if (album) {
            const auto notifier = container().readNotifier(offlineAlbumsProvider);
            if (marked)
                co_await notifier->addAlbum(id);
            else
                co_await notifier->removeAlbum(id);
        } else {
            const auto notifier = container().readNotifier(offlinePlaylistsProvider);
            if (marked)
                co_await notifier->addPlaylist(id);
            else
                co_await notifier->removePlaylist(id);
        }
    } catch (const std::exception &error) {
        qCWarning(downloadsLog).noquote()
            << "[Download] Could not save the offline mark of" << id << ":" << error.what();
    }
}

void DownloadButtonViewModel::remove()
{
    if (!tracks_.isEmpty())
        removeFiles();
}

QCoro::Task<> DownloadButtonViewModel::removeFiles()
{
    // After the first co_await only locals are used, so files of the collection chosen at the
    // start are removed even if ids_ changes meanwhile.
    graph::ProviderContainer &graph = container();
    const QStringList ids = ids_;
    // Unmarked first (published at once), so the collection does not keep
    // its own files.
    storeMark(false);
    const auto queue = graph.readNotifier(downloadQueueProvider);
    try {
        for (const QString &id : ids)
            co_await queue->removeDownloadedFile(id);
    } catch (const std::exception &error) {
        qCWarning(downloadsLog).noquote()
            << "[Download] Could not remove a downloaded file:" << error.what();
        SnackBarHelper::_showSnackBar(QStringLiteral("Exception: ") +
                                      QString::fromUtf8(error.what()));
    }
    // Runs after a failure too, since files earlier in the list may already be gone.
    graph.invalidate(isBatchDownloadedProvider(ids));
}

} // namespace orvo
