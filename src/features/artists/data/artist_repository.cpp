/*
 * Looks an artist up in two stages: the cached copy is read first, then the source is asked. A
 * successful answer replaces the copy and is written back to the cache; a failed one leaves the
 * copy as the result. Standard exceptions from either stage end as log lines, so the caller gets
 * an artist or std::nullopt.
 */
#include "features/artists/data/artist_repository.h"

#include "core/utils/log_categories.h"
#include "database/track_cache_dao.h"
#include "features/albums/albums_providers.h"
#include "features/tracks/data/catalogue_cache_writes.h"

#include <QDebug>

namespace orvo {

CachedArtistsCompanion artistCacheRow(const Artist &artist)
{
    CachedArtistsCompanion row = CachedArtistsCompanion::insert(artist.id, artist.name);
    row.imageUrl = artist.imageUrl;
    row.disambiguation = artist.disambiguation;
    row.country = artist.country;
    return row;
}

QCoro::Task<std::optional<Artist>> ArtistRepository::cachedArtist(QString id)
{
    const auto row = co_await db_->trackCacheDao().getArtist(id);
    if (!row)
        co_return std::nullopt;
    // The row restores neither albums nor genres, so an artist served from the cache has both
    // lists empty.
    Artist artist;
    artist.id = row->id;
    artist.name = row->name;
    artist.imageUrl = row->imageUrl;
    artist.disambiguation = row->disambiguation;
    artist.country = row->country;
    co_return artist;
}

QCoro::Task<Artist> ArtistRepository::fetchArtist(QString id)
{
    // Only the prefix picks the client: "deezer_27" goes to Deezer, while "qobuz_27" and a bare
    // "27" go to Qobuz. The prefix is still on the id that the client receives.
    if (id.startsWith(QStringLiteral("deezer_")))
        co_return Artist::fromDeezer(co_await deezer_->getArtist(id));
    co_return Artist::fromQobuz(co_await qobuz_->getArtist(id));
}

QCoro::Task<std::optional<Artist>> ArtistRepository::getArtist(QString id)
{
    std::optional<Artist> latest;
    try {
        // An error here only loses the fallback; the source is still asked below.
        latest = co_await cachedArtist(id);
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote()
            << "[ArtistRepository] Cache read failed for" << id << ":" << error.what();
    }
    try {
        // Assigned before the cache writes, so if upsertArtist throws, the fresh artist is still
        // returned; the album rows are then not written.
        latest = co_await fetchArtist(id);
        co_await db_->trackCacheDao().upsertArtist(artistCacheRow(*latest));
        QList<CachedAlbumsCompanion> rows;
        for (const Album &album : latest->albums)
            rows.append(albumCacheRow(album));
        // One transaction for all of them, not a commit per album.
        startCacheWrite(db_,
                        [rows](TrackCacheDao &dao) { return dao.upsertCatalogue({}, rows, {}); });
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote()
            << "[ArtistRepository] getArtist" << id << "failed:" << error.what();
    }
    co_return latest;
}

} // namespace orvo
