/*
 * Looks an album up in two stages: getAlbum reads the cached copy, then asks the relay, and a
 * successful answer replaces that copy and is written back. Each stage catches its own errors, so
 * a broken cache does not stop the fetch and a failed fetch still leaves the cached album to
 * return.
 */
#include "features/albums/data/album_repository.h"

#include "core/utils/log_categories.h"
#include "database/track_cache_dao.h"
#include "features/tracks/data/catalogue_cache_writes.h"

#include <QDebug>

namespace orvo {

// A null coverUrl is assigned as a present value and so writes NULL, whereas genres is not
// assigned at all and stays out of the write.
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

QCoro::Task<std::optional<Album>> AlbumRepository::cachedAlbum(QString id)
{
    auto &dao = db_->trackCacheDao();
    const auto row = co_await dao.getAlbum(id);
    if (!row)
        co_return std::nullopt;
    Album album;
    album.id = row->id;
    album.title = row->title;
    album.artistId = row->artistId;
    album.artistName = row->artistName;
    album.coverUrl = row->coverUrl;
    album.releaseDate = row->releaseDate;
    album.trackCount = row->trackCount;
    for (const CachedTrack &track : co_await dao.getTracksByAlbum(id))
        album.tracks.append(Track::fromLocalRow(track));
    co_return album;
}

QCoro::Task<Album> AlbumRepository::fetchAlbum(QString id)
{
    if (id.startsWith(QStringLiteral("deezer_")))
        co_return Album::fromDeezer(co_await deezer_->getAlbum(id));
    co_return Album::fromQobuz(co_await qobuz_->getAlbum(id));
}

QCoro::Task<std::optional<Album>> AlbumRepository::getAlbum(QString id)
{
    std::optional<Album> latest;
    try {
        latest = co_await cachedAlbum(id);
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote()
            << "[AlbumRepository] Cache read failed for" << id << ":" << error.what();
    }
    // latest is assigned before the album row is written, so if that write throws, the fetched
    // album is still returned; only the track write is skipped.
    try {
        latest = co_await fetchAlbum(id);
        co_await db_->trackCacheDao().upsertAlbum(albumCacheRow(*latest));
        // The lambda below captures rows by copy because the write is not awaited here and this
        // list ends with the block.
        QList<CachedTracksCompanion> rows;
        for (const Track &track : latest->tracks)
            rows.append(trackCacheRow(track));
        // One transaction for all of them, not a commit per track; stored in
        // album order for the offline copy.
        if (!rows.isEmpty())
            startCacheWrite(db_,
                            [rows](TrackCacheDao &dao) { return dao.upsertAlbumTracks(rows); });
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote()
            << "[AlbumRepository] getAlbum" << id << "failed:" << error.what();
    }
    co_return latest;
}

} // namespace orvo
