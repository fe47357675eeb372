/*
 * Answers download questions from two sources. The "downloaded" providers look up each track's
 * cache row in the database and check the file on disk, while the batch state is folded from the
 * download queue's map of per-track entries. The two can differ: a track with no queue entry may
 * well have its file, so a caller that wants the whole picture needs both.
 */
#include "features/downloads/downloads_providers.h"

#include "core/providers/app_providers.h"
#include "database/app_database_provider.h"
#include "database/track_cache_dao.h"

#include <QFileInfo>

namespace orvo {

bool localFileExists(const std::optional<QString> &path)
{
    // The checks run left to right, so an unset path is never dereferenced; a directory at the
    // path does not count.
    return path && !path->isEmpty() && QFileInfo(*path).isFile();
}

const graph::StateNotifierProvider<DownloadQueueNotifier> downloadQueueProvider(
    [](graph::Ref &ref) { return std::make_shared<DownloadQueueNotifier>(ref); },
    {.name = "downloadQueueProvider"});

const graph::Family<graph::FutureProvider<bool>, QString> isTrackDownloadedProvider(
    [](graph::Ref ref, QString trackId) -> QCoro::Task<bool> {
        // Only the database provider is watched, not the row or the file, so an answer stands
        // until this provider is computed again.
        const auto db = ref.watch(appDatabaseProvider);
        const auto row = co_await db->trackCacheDao().getTrack(trackId);
        co_return row &&localFileExists(row->localFilePath);
    },
    {.name = "isTrackDownloadedProvider"});

const graph::Family<graph::Provider<std::optional<DownloadState>>, QStringList>
    batchDownloadStateProvider(
        [](graph::Ref &ref, const QStringList &trackIds) -> std::optional<DownloadState> {
            if (trackIds.isEmpty())
                return std::nullopt;
            const DownloadMap downloads = ref.watch(downloadQueueProvider);
            double progress = 0.0;
            int found = 0;
            bool running = false;
            bool failed = false;
            for (const QString &id : trackIds) {
                const auto it = downloads.constFind(id);
                if (it == downloads.cend())
                    continue;
                ++found;
                // Ids without an entry are left out of the average: entries at 1.0 and 0.5 plus
                // one missing id give 1.5 / 2 = 0.75.
                progress += it->progress;
                running = running || it->status == DownloadStatus::queued ||
                          it->status == DownloadStatus::downloading;
                failed = failed || it->status == DownloadStatus::failed;
            }
            if (found == 0)
                return std::nullopt;
            // Running wins over failed, so a failure among several tracks shows only once no
            // listed track is queued or downloading. The combined failure carries no error text.
            if (running)
                return DownloadState::downloading(progress / found);
            return failed ? DownloadState::failed(std::nullopt) : DownloadState::completed();
        },
        {.name = "batchDownloadStateProvider"});

const graph::Family<graph::FutureProvider<bool>, QStringList> isBatchDownloadedProvider(
    [](graph::Ref ref, QStringList trackIds) -> QCoro::Task<bool> {
        // Without this check the loop below would have nothing to reject and an empty list would
        // count as downloaded.
        if (trackIds.isEmpty())
            co_return false;
        const auto db = ref.watch(appDatabaseProvider);
        for (const QString &id : trackIds) {
            const auto row = co_await db->trackCacheDao().getTrack(id);
            if (!row || !localFileExists(row->localFilePath))
                co_return false;
        }
        co_return true;
    },
    {.name = "isBatchDownloadedProvider"});

const graph::StateNotifierProvider<OfflineAlbumsNotifier> offlineAlbumsProvider(
    [](graph::Ref &ref) {
        return std::make_shared<OfflineAlbumsNotifier>(ref.watch(sharedPreferencesProvider));
    },
    {.name = "offlineAlbumsProvider"});

const graph::StateNotifierProvider<OfflinePlaylistsNotifier> offlinePlaylistsProvider(
    [](graph::Ref &ref) {
        return std::make_shared<OfflinePlaylistsNotifier>(ref.watch(sharedPreferencesProvider));
    },
    {.name = "offlinePlaylistsProvider"});

} // namespace orvo
