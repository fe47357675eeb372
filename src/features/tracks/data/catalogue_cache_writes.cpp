/*
 * Turns a track into a partial cache row and runs cache writes in the background, swallowing
 * whatever they throw.
 */
#include "features/tracks/data/catalogue_cache_writes.h"

#include "database/track_cache_dao.h"

namespace orvo {

namespace {
// Both parameters are taken by value, so the coroutine keeps the database and the callback alive
// while the write is suspended.
QCoro::Task<> runCacheWrite(std::shared_ptr<AppDatabase> db,
                            std::function<QCoro::Task<>(TrackCacheDao &)> write)
{
    try {
        co_await write(db->trackCacheDao());
    } catch (...) {
    }
}
} // namespace

CachedTracksCompanion trackCacheRow(const Track &track)
{
    CachedTracksCompanion row = CachedTracksCompanion::insert(track.id, track.title);
    // Track holds the artist's id and name as plain texts while the row's are optional, hence the
    // wrapping.
    row.artistId = std::optional(track.artistId);
    row.artistName = std::optional(track.artistName);
    row.albumId = track.albumId;
    row.albumTitle = track.albumTitle;
    row.durationMs = track.durationMs;
    row.coverUrl = track.coverUrl;
    return row;
}

void startCacheWrite(std::shared_ptr<AppDatabase> db,
                     std::function<QCoro::Task<>(TrackCacheDao &)> write)
{
    runCacheWrite(std::move(db), std::move(write));
}

} // namespace orvo
