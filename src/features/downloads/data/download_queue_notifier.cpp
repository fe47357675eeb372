/*
 * Keeps a map of download states in step with the files on disk and the track cache. downloadTrack
 * reuses a cached file or streams a new one, then recordFile stores its path before the track is
 * published as completed; downloadTracks runs it in slices, and removeDownloadedFile undoes it.
 * The public coroutines hold shared_from_this, so the notifier must be owned by a shared_ptr and
 * outlives its running work. State is read again after awaits, because parallel downloads publish
 * to the same map.
 */
#include "features/downloads/data/download_queue_notifier.h"

#include "core/network/api_url.h"
#include "core/providers/app_providers.h"
#include "core/providers/session_providers.h"
#include "core/providers/settings_providers.h"
#include "core/utils/log_categories.h"
#include "database/app_database_provider.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"
#include "features/downloads/data/file_download.h"
#include "features/downloads/downloads_providers.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <vector>

namespace orvo {

namespace {
constexpr qsizetype kParallelDownloads = 3;
} // namespace

DownloadQueueNotifier::DownloadQueueNotifier(graph::Ref ref)
    : StateNotifier({}), ref_(std::move(ref)), http_(std::make_unique<QNetworkAccessManager>())
{
    // A server that stops sending must not hold a download slot for ever.
    http_->setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
    removeUnfinishedFiles();
}

void DownloadQueueNotifier::removeUnfinishedFiles()
{
    // Partial files of a run that ended mid-download (the finished ones
    // carry a bare UUID name). No download of this run exists yet.
    static const QRegularExpression partial(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\..+$"));
    // A missing directory lists nothing, so a first run passes through here unchanged. Errors are
    // only logged because leftovers must not stop the notifier from being built.
    try {
        const QDir directory(
            QDir(ref_.read(appDirProvider)).filePath(QStringLiteral("cache_data")));
        for (const QString &name : directory.entryList(QDir::Files | QDir::Hidden)) {
            // A bare UUID name has no dot after its last group and is kept, while the same name
            // with a suffix such as .part matches and is deleted.
            if (partial.match(name).hasMatch())
                QFile::remove(directory.filePath(name));
        }
    } catch (const std::exception &error) {
        qCInfo(downloadsLog).noquote()
            << "[Download] Could not look for unfinished files:" << error.what();
    }
}

DownloadQueueNotifier::~DownloadQueueNotifier() = default;

// Skips an unchanged state so that watchers are not notified for nothing; a real change goes into
// a copy, which leaves maps already handed out untouched.
void DownloadQueueNotifier::publish(const QString &trackId, const DownloadState &download)
{
    const auto it = state().constFind(trackId);
    if (it != state().cend() && *it == download)
        return;
    DownloadMap next = state();
    next.insert(trackId, download);
    setState(std::move(next));
}

void DownloadQueueNotifier::logError(const QString &trackId, const QString &message)
{
    publish(trackId, DownloadState::failed(message));
    qCInfo(downloadsLog).noquote()
        << "[Download] Failed downloading track " + trackId + ": " + message;
}

QCoro::Task<> DownloadQueueNotifier::downloadTrack(Track track)
{
    const auto self = shared_from_this(); // the transfer outlives any caller
    const QString id = track.id;
    // Queued passes because downloadTracks marks its tracks so before calling here, and failed
    // passes as a retry. No await lies between this check and the downloading state below, so a
    // second call for the same track is turned away.
    if (const auto it = state().constFind(id);
        it != state().cend() &&
        (it->status == DownloadStatus::downloading || it->status == DownloadStatus::completed))
        co_return;
    publish(id, DownloadState::queued());
    publish(id, DownloadState::downloading(0.0));

    // Declared outside the try for the handler: it stays empty until a file name is chosen, so an
    // earlier failure removes nothing.
    QString path;
    try {
        const auto db = ref_.read(appDatabaseProvider);
        // A file kept from an earlier session (or another collection) is
        // reused: downloading again would only leave the old one behind.
        if (const auto row = co_await db->trackCacheDao().getTrack(id);
            row && localFileExists(row->localFilePath)) {
            publish(id, DownloadState::completed());
            ref_.invalidate(isTrackDownloadedProvider(id));
            co_return;
        }

        const QString baseUrl = ref_.read(apiBaseUrlProvider);
        const QString quality = ref_.read(audioQualityProvider);
        const SessionAccess session = ref_.read(sessionAccessProvider);
        const auto token = co_await session.token();
        // The token travels in a header, never in the address.
        QNetworkRequest request(
            apiUrl(baseUrl, QStringLiteral("/api/stream"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("quality"), quality}}));
        if (token && !token->isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

        const QDir directory(
            QDir(ref_.read(appDirProvider)).filePath(QStringLiteral("cache_data")));
        if (!directory.mkpath(QStringLiteral(".")))
            throw DownloadError("Cannot create " + directory.path().toStdString());
        path = directory.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));

        // Named, not a temporary inside the await: GCC 12 destroys such
        // temporaries twice when the awaited task throws.
        std::function<void(qint64, qint64)> onProgress = [this, id](qint64 received, qint64 total) {
            // An unknown total arrives as -1 and leaves the progress at 0.0. With a length, 262144
            // of 1048576 bytes gives 0.25.
            if (total > 0)
                publish(id, DownloadState::downloading(static_cast<double>(received) / total));
        };
        co_await downloadToFile(*http_, request, path, std::move(onProgress));
        // Recorded before completed is published, so whoever reacts to that state finds the path
        // in the cache.
        co_await recordFile(*db, track, path);

        publish(id, DownloadState::completed());
        ref_.invalidate(isTrackDownloadedProvider(id));
        qCInfo(downloadsLog).noquote()
            << "[Download] Finished downloading track: " + id + " to " + path;
    } catch (const std::exception &error) {
        // A complete file that the cache does not name would never be used
        // nor removed.
        if (!path.isEmpty())
            QFile::remove(path);
        logError(id, QString::fromUtf8(error.what()));
    }
}

// downloadTrack awaits this call and holds the track and the database handle in its frame, so both
// references stay valid across the awaits.
QCoro::Task<> DownloadQueueNotifier::recordFile(AppDatabase &db, const Track &track, QString path)
{
    auto &cache = db.trackCacheDao();
    const auto row = co_await cache.getTrack(track.id);
    if (!row) {
        CachedTracksCompanion insert = CachedTracksCompanion::insert(track.id, track.title);
        insert.artistId = std::optional<QString>(track.artistId);
        insert.artistName = std::optional<QString>(track.artistName);
        insert.albumId = track.albumId;
        insert.albumTitle = track.albumTitle;
        insert.durationMs = track.durationMs;
        insert.coverUrl = track.coverUrl;
        insert.isrc = track.isrc;
        insert.localFilePath = std::optional<QString>(path);
        co_await cache.upsertTrack(std::move(insert));
        co_return;
    }
    CachedTracksCompanion change;
    change.localFilePath = std::optional<QString>(path);
    co_await cache.updateTrack(track.id, std::move(change));
    // The old file goes only after the row names the new one, so a failed update never leaves the
    // row pointing at a deleted file. The comparison with path protects the file just stored.
    if (row->localFilePath && !row->localFilePath->isEmpty() && *row->localFilePath != path)
        QFile::remove(*row->localFilePath);
}

QCoro::Task<> DownloadQueueNotifier::downloadTracks(QList<Track> tracks)
{
    const auto self = shared_from_this();
    // Tracks waiting for their slice are queued from the start: between two
    // slices the collection is still on its way, not finished or failed.
    DownloadMap next = state();
    // Only unknown and failed tracks turn to queued; running and completed ones keep their state.
    // One setState covers the whole list.
    for (const Track &track : std::as_const(tracks)) {
        const auto it = next.constFind(track.id);
        if (it == next.cend() || it->status == DownloadStatus::failed)
            next.insert(track.id, DownloadState::queued());
    }
    if (next != state())
        setState(std::move(next));
    // Seven tracks give slices 0 to 2, 3 to 5 and 6 alone. A QCoro task starts when it is created,
    // so filling the vector sets a slice going and the loop after it only waits.
    for (qsizetype start = 0; start < tracks.size(); start += kParallelDownloads) {
        std::vector<QCoro::Task<>> slice;
        for (qsizetype i = start; i < std::min(start + kParallelDownloads, tracks.size()); ++i)
            slice.push_back(downloadTrack(tracks[i]));
        for (auto &download : slice)
            co_await std::move(download);
    }
}

QCoro::Task<> DownloadQueueNotifier::removeDownloadedFile(QString trackId)
{
    const auto self = shared_from_this();
    const auto db = ref_.read(appDatabaseProvider);
    const auto row = co_await db->trackCacheDao().getTrack(trackId);
    if (!row || !row->localFilePath)
        co_return;
    if (row->albumId && ref_.read(offlineAlbumsProvider).contains(*row->albumId)) {
        qCInfo(downloadsLog).noquote()
            << "[Download] Keeping track " + trackId + " because it is part of an offline album.";
        co_return;
    }
    const QStringList playlists = co_await db->playlistDao().getPlaylistsContainingTrack(trackId);
    const QStringList offlinePlaylists = ref_.read(offlinePlaylistsProvider);
    for (const QString &playlistId : playlists) {
        if (offlinePlaylists.contains(playlistId)) {
            qCInfo(downloadsLog).noquote() << "[Download] Keeping track " + trackId +
                                                  " because it is part of an offline playlist (" +
                                                  playlistId + ").";
            co_return;
        }
    }
    const QString path = *row->localFilePath;
    // A file that is already gone is no error: the row and the state are still cleaned up.
    if (!path.isEmpty() && QFile::exists(path)) {
        QFile file(path);
        // A failed delete throws before the row changes, so the cache still names the file.
        if (!file.remove())
            throw std::runtime_error("Cannot delete " + path.toStdString() + ": " +
                                     file.errorString().toStdString());
        qCInfo(downloadsLog).noquote()
            << "[Download] Deleted physical file for track " + trackId + ".";
    }
    CachedTracksCompanion change;
    change.localFilePath = std::optional<QString>();
    co_await db->trackCacheDao().updateTrack(trackId, std::move(change));

    // Copied after the last await, since an older copy would overwrite what other downloads
    // published meanwhile. Dropping the entry also lets downloadTrack accept the track again,
    // which a completed state would refuse.
    DownloadMap next = state();
    next.remove(trackId);
    setState(std::move(next));
    ref_.invalidate(isTrackDownloadedProvider(trackId));
}

} // namespace orvo
