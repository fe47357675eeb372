/*
 * Builds cache rows from tracks, albums and artists and runs cache writes in the background. A
 * write's failure is dropped, so callers of startCacheWrite() learn neither when it ends nor
 * whether it worked.
 */
#include "features/tracks/data/catalogue_cache_writes.h"

#include "database/track_cache_dao.h"

namespace orvo {

namespace {
// Both parameters are taken by value: the coroutine frame then keeps the database and the
// callable, with its captures, alive until the write has finished.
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
    row.artistId = std::optional(track.artistId);
    row.artistName = std::optional(track.artistName);
    row.albumId = track.albumId;
    row.albumTitle = track.albumTitle;
    row.durationMs = track.durationMs;
    row.coverUrl = track.coverUrl;
    return row;
}

CachedAlbumsCompanion albumCacheRow(const Album &album)
{
    CachedAlbumsCompanion row = CachedAlbumsCompanion::insert(album.id, album.title);
    row.artistId = album.artistId;
    row.artistName = album.artistName;
    row.coverUrl = album.coverUrl;
    row.releaseDate = album.releaseDate;
    row.trackCount = album.trackCount;
    return row;
}

CachedArtistsCompanion artistCacheRow(const Artist &artist)
{
    CachedArtistsCompanion row = CachedArtistsCompanion::insert(artist.id, artist.name);
    row.imageUrl = artist.imageUrl;
    row.disambiguation = artist.disambiguation;
    row.country = artist.country;
    return row;
}

void startCacheWrite(std::shared_ptr<AppDatabase> db,
                     std::function<QCoro::Task<>(TrackCacheDao &)> write)
{
    // The returned task is discarded on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    runCacheWrite(std::move(db), std::move(write));
}

} // namespace orvo
