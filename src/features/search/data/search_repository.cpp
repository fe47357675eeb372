/*
 * Searches the backend and the user's playlists, then cuts the combined answer down for display.
 * searchAll() awaits the backend first and the playlists second, and passes the uncut answer to
 * startCacheWrites() before trimming it. The track, album and artist searches run that whole
 * search and keep one of its lists, so they too give at most five items.
 */
#include "features/search/data/search_repository.h"

#include "core/utils/log_categories.h"
#include "database/track_cache_dao.h"
#include "features/albums/albums_providers.h"
#include "features/artists/artists_providers.h"
#include "features/tracks/data/catalogue_cache_writes.h"

#include <QDebug>

namespace orvo {

QCoro::Task<SearchResults> SearchRepository::searchAll(QString query)
{
    // Trimming serves this test only; the query goes on to the backend and the playlist match with
    // its outer spaces kept.
    if (query.trimmed().isEmpty())
        co_return SearchResults{};
    try {
        QVariantMap parameters;
        parameters.insert(QStringLiteral("q"), query);
        parameters.insert(QStringLiteral("limit"), backendLimit);
        const QJsonObject body =
            co_await api_->get<QJsonObject>(QStringLiteral("/api/search"), std::move(parameters));
        const SearchAnswer answer = SearchAnswer::fromJson(body);
        // A failure here throws into the catch below, so the backend's answer is discarded as well
        // and no cache write starts.
        const QList<Playlist> playlists = co_await searchPlaylists(query);
        startCacheWrites(answer);
        SearchResults results;
        // first() must not be asked for more than the list holds, hence the minimum: 3 hits give
        // 3, 25 give 5.
        results.tracks =
            answer.tracks.first(std::min<qsizetype>(shownPerKind, answer.tracks.size()));
        results.albums =
            answer.albums.first(std::min<qsizetype>(shownPerKind, answer.albums.size()));
        results.artists =
            answer.artists.first(std::min<qsizetype>(shownPerKind, answer.artists.size()));
        results.playlists = playlists.first(std::min<qsizetype>(shownPerKind, playlists.size()));
        // Counted on the uncut lists: with 12 tracks in the answer, 5 are shown and totalTracks is
        // 12.
        results.totalTracks = answer.tracks.size();
        results.totalAlbums = answer.albums.size();
        results.totalArtists = answer.artists.size();
        co_return results;
    } catch (const std::exception &error) {
        qCWarning(catalogueLog).noquote() << "SearchAll Error: " + QString::fromUtf8(error.what());
    }
    co_return SearchResults{};
}

QCoro::Task<QList<Track>> SearchRepository::searchTracks(QString query)
{
    co_return (co_await searchAll(std::move(query))).tracks;
}

QCoro::Task<QList<Album>> SearchRepository::searchAlbums(QString query)
{
    co_return (co_await searchAll(std::move(query))).albums;
}

QCoro::Task<QList<Artist>> SearchRepository::searchArtists(QString query)
{
    co_return (co_await searchAll(std::move(query))).artists;
}

QCoro::Task<QList<Playlist>> SearchRepository::searchPlaylists(QString query)
{
    // Both sides are lowercased to ignore case. An empty query passed here directly matches every
    // public playlist, since any name contains the empty string.
    const QString needle = query.toLower();
    QList<Playlist> found;
    for (const Playlist &playlist : co_await playlists_()) {
        // Only matches count towards the limit, so private or unrelated playlists do not use it
        // up.
        if (found.size() == playlistLimit)
            break;
        if (playlist.isPublic && playlist.name.toLower().contains(needle))
            found.append(playlist);
    }
    co_return found;
}

void SearchRepository::startCacheWrites(const SearchAnswer &answer)
{
    QList<CachedTracksCompanion> tracks;
    QList<CachedAlbumsCompanion> albums;
    QList<CachedArtistsCompanion> artists;
    for (const Track &track : answer.tracks) {
        if (track.id.isEmpty())
            continue;
        CachedTracksCompanion row = trackCacheRow(track);
        row.isrc = track.isrc;
        tracks.append(std::move(row));
    }
    for (const Album &album : answer.albums) {
        if (!album.id.isEmpty())
            albums.append(albumCacheRow(album));
    }
    for (const Artist &artist : answer.artists) {
        if (!artist.id.isEmpty())
            artists.append(artistCacheRow(artist));
    }
    if (tracks.isEmpty() && albums.isEmpty() && artists.isEmpty())
        return;
    // One transaction for the whole answer: a commit per row would keep the
    // database worker busy for a second on a slow disk.
    startCacheWrite(db_, [tracks, albums, artists](TrackCacheDao &dao) {
        // The lists are captured by copy because they are locals of a function that may return
        // before the write runs.
        return dao.upsertCatalogue(tracks, albums, artists);
    });
}

} // namespace orvo
