/*
 * Reads and writes the cached tracks, albums and artists by turning each call into SqlStatements
 * and awaiting them on the connection. Single writes go through execute, and lists are first built
 * into a vector that goes to batch as a whole. The methods are coroutines and take their arguments
 * by value, so the coroutine owns them for as long as it is suspended. The order in which
 * getTracksByAlbum returns its rows depends on how upsertAlbumTracks renumbers them.
 */
#include "database/track_cache_dao.h"

#include "database/app_database.h"
#include "database/tables.h"

namespace orvo {

namespace {
// Fits all three cache tables, since each has "id" as its whole primary key; it therefore matches
// at most one row, and its placeholder takes one argument.
const std::string byId = R"("id" = ?)";
} // namespace

QCoro::Task<std::optional<CachedTrack>> TrackCacheDao::getTrack(QString id)
{
    auto statement = SqlStatement::select(tables::cachedTracks, byId, {id});
    co_return co_await db_.connection().selectSingle<CachedTrack>(std::move(statement));
}

QCoro::Task<> TrackCacheDao::upsertTrack(CachedTracksCompanion track)
{
    auto statement = SqlStatement::insertOrUpdate(tables::cachedTracks, track.toColumns());
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<> TrackCacheDao::upsertTracks(QList<CachedTracksCompanion> tracks)
{
    // Every statement is built before the batch starts, so an exception from building one leaves
    // the database untouched.
    std::vector<SqlStatement> statements;
    statements.reserve(std::size_t(tracks.size()));
    for (const auto &track : tracks)
        statements.push_back(SqlStatement::insertOrUpdate(tables::cachedTracks, track.toColumns()));
    co_await db_.connection().batch(std::move(statements));
}

QCoro::Task<> TrackCacheDao::upsertAlbumTracks(QList<CachedTracksCompanion> tracks)
{
    const std::string table = sql::quoted(tables::cachedTracks.name);
    // The upsert alone would leave an already cached track at its old rowid. Say A sits at rowid
    // 1, another track at 2, and the album is A, B. A moves to 3, B is inserted at 4 and moves to
    // 5, so ordering by rowid gives A, then B.
    const std::string moveToEnd = "UPDATE " + table + " SET rowid = (SELECT max(rowid) + 1 FROM " +
                                  table + ") WHERE " + byId;
    std::vector<SqlStatement> statements;
    statements.reserve(std::size_t(tracks.size()) * 2);
    for (const auto &track : tracks) {
        statements.push_back(SqlStatement::insertOrUpdate(tables::cachedTracks, track.toColumns()));
        // The move must directly follow its own upsert, because max(rowid) is read anew for each
        // track. The id must be present here, or value() throws before anything is written. A
        // track listed twice ends up at its last place.
        statements.push_back(SqlStatement{moveToEnd, {track.id.value()}});
    }
    co_await db_.connection().batch(std::move(statements));
}

QCoro::Task<int> TrackCacheDao::updateTrack(QString id, CachedTracksCompanion track)
{
    // The id in the braces is the argument for the condition; the new values come from the
    // companion's present columns.
    auto statement = SqlStatement::update(tables::cachedTracks, track.toColumns(), byId, {id});
    co_return co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<QList<CachedTrack>> TrackCacheDao::getTracksByAlbum(QString albumId)
{
    // Ordering by rowid gives the album order that upsertAlbumTracks has set. Tracks written only
    // by the other upserts come in the order they were first inserted.
    auto statement =
        SqlStatement::select(tables::cachedTracks, R"("album_id" = ?)", {albumId}, "rowid");
    co_return co_await db_.connection().select<CachedTrack>(std::move(statement));
}

QCoro::Task<> TrackCacheDao::upsertAlbum(CachedAlbumsCompanion album)
{
    auto statement = SqlStatement::insertOrUpdate(tables::cachedAlbums, album.toColumns());
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<std::optional<CachedAlbum>> TrackCacheDao::getAlbum(QString id)
{
    auto statement = SqlStatement::select(tables::cachedAlbums, byId, {id});
    co_return co_await db_.connection().selectSingle<CachedAlbum>(std::move(statement));
}

QCoro::Task<> TrackCacheDao::upsertArtist(CachedArtistsCompanion artist)
{
    auto statement = SqlStatement::insertOrUpdate(tables::cachedArtists, artist.toColumns());
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<std::optional<CachedArtist>> TrackCacheDao::getArtist(QString id)
{
    auto statement = SqlStatement::select(tables::cachedArtists, byId, {id});
    co_return co_await db_.connection().selectSingle<CachedArtist>(std::move(statement));
}

QCoro::Task<> TrackCacheDao::upsertCatalogue(QList<CachedTracksCompanion> tracks,
                                             QList<CachedAlbumsCompanion> albums,
                                             QList<CachedArtistsCompanion> artists)
{
    // Tracks, albums and artists share one vector and so one batch; separate batches would allow a
    // partly stored catalogue.
    std::vector<SqlStatement> statements;
    statements.reserve(std::size_t(tracks.size() + albums.size() + artists.size()));
    for (const auto &track : tracks)
        statements.push_back(SqlStatement::insertOrUpdate(tables::cachedTracks, track.toColumns()));
    for (const auto &album : albums)
        statements.push_back(SqlStatement::insertOrUpdate(tables::cachedAlbums, album.toColumns()));
    for (const auto &artist : artists)
        statements.push_back(
            SqlStatement::insertOrUpdate(tables::cachedArtists, artist.toColumns()));
    co_await db_.connection().batch(std::move(statements));
}

} // namespace orvo
