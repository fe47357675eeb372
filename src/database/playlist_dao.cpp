/*
 * Builds the SQL for playlists and their track entries and hands each statement or batch to the
 * shared connection, suspending until the worker thread has run it. Reads join or select rows in
 * playing order. Edits of entries through the add, replace, remove and reorder methods write the
 * entries first and then stamp the playlist's updated_at in a separate statement, so a failed
 * write leaves the stamp alone. New positions come from the current maximum, while removal and
 * reordering rewrite positions from 0. No state is kept here between calls; arguments are taken by
 * value so that they outlive each suspension.
 */
#include "database/playlist_dao.h"

#include "database/app_database.h"
#include "database/tables.h"

#include <QDateTime>

namespace orvo {

namespace {

const std::string byId = R"("id" = ?)";
const std::string byPlaylist = R"("playlist_id" = ?)";
const std::string byEntry = R"("playlist_id" = ? AND "track_id" = ?)";
// Equal positions only arise from concurrent additions; insertion order
// then keeps the order stable.
const std::string inPlayingOrder = R"("position" ASC, rowid ASC)";

// Only position is present in the companion, so the update leaves added_at and the two ids as they
// were.
SqlStatement setPosition(const QString &playlistId, const QString &trackId, qint64 position)
{
    PlaylistTracksCompanion entry;
    entry.position = position;
    return SqlStatement::update(tables::playlistTracks, entry.toColumns(), byEntry,
                                {playlistId, trackId});
}

// Inserts of the entries in list order, from firstPosition on.
void appendEntries(std::vector<SqlStatement> &statements, const QString &playlistId,
                   const QStringList &trackIds, qint64 firstPosition)
{
    // Counts the statements already queued, such as the delete that replacePlaylistTracks puts in
    // front.
    statements.reserve(statements.size() + std::size_t(trackIds.size()));
    for (qsizetype k = 0; k < trackIds.size(); ++k) {
        // With firstPosition 5 and three tracks the entries get positions 5, 6 and 7.
        const auto entry =
            PlaylistTracksCompanion::insert(playlistId, trackIds[k], firstPosition + k);
        statements.push_back(SqlStatement::insert(tables::playlistTracks, entry.toColumns()));
    }
}

} // namespace

QCoro::Task<QList<PlaylistRow>> PlaylistDao::getAllPlaylists()
{
    auto statement = SqlStatement::select(tables::playlists, {}, {}, R"("updated_at" DESC)");
    co_return co_await db_.connection().select<PlaylistRow>(std::move(statement));
}

QCoro::Task<std::optional<PlaylistRow>> PlaylistDao::getPlaylistById(QString playlistId)
{
    auto statement = SqlStatement::select(tables::playlists, byId, {playlistId});
    co_return co_await db_.connection().selectSingle<PlaylistRow>(std::move(statement));
}

QCoro::Task<QList<CachedTrack>> PlaylistDao::getPlaylistTracks(QString playlistId)
{
    // The column list and the prefix given to select must come from the same table object: the
    // rows look their fields up under that prefix among the joined result's names.
    const Table &tracks = tables::cachedTracks;
    SqlStatement statement{
        "SELECT " + tracks.prefixedColumnList() +
            R"( FROM "playlist_tracks" INNER JOIN "cached_tracks")"
            R"( ON "cached_tracks"."id" = "playlist_tracks"."track_id")"
            R"( WHERE "playlist_tracks"."playlist_id" = ?)"
            R"( ORDER BY "playlist_tracks"."position" ASC, "playlist_tracks".rowid ASC)",
        {playlistId}};
    co_return co_await db_.connection().select<CachedTrack>(std::move(statement), tracks.prefix());
}

QCoro::Task<int> PlaylistDao::getTrackCount(QString playlistId)
{
    SqlStatement statement{
        R"(SELECT COUNT("track_id") FROM "playlist_tracks" WHERE "playlist_id" = ?)", {playlistId}};
    const auto count = co_await db_.connection().selectAggregate(std::move(statement));
    // COUNT gives 0 rather than NULL for a playlist without entries, so the fallback merely
    // unwraps the optional.
    co_return int(count.value_or(0));
}

QCoro::Task<> PlaylistDao::createPlaylist(PlaylistsCompanion playlist)
{
    auto statement = SqlStatement::insert(tables::playlists, playlist.toColumns());
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<> PlaylistDao::upsertPlaylist(PlaylistsCompanion playlist)
{
    auto statement = SqlStatement::insertOrUpdate(tables::playlists, playlist.toColumns());
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<> PlaylistDao::updatePlaylist(QString playlistId, PlaylistsCompanion playlist)
{
    // updated_at changes here only when the caller made it present in the companion.
    auto statement =
        SqlStatement::update(tables::playlists, playlist.toColumns(), byId, {playlistId});
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<> PlaylistDao::deletePlaylist(QString playlistId)
{
    // Entries go first, so a failure between the two statements leaves an empty playlist that can
    // be deleted again, not entries without a playlist row.
    co_await clearPlaylistTracks(playlistId);
    auto statement = SqlStatement::remove(tables::playlists, byId, {playlistId});
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<> PlaylistDao::clearPlaylistTracks(QString playlistId)
{
    auto statement = SqlStatement::remove(tables::playlistTracks, byPlaylist, {playlistId});
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<> PlaylistDao::clearAllPlaylists(QStringList keepEntriesOf)
{
    std::string kept;
    std::vector<SqlValue> keptIds;
    // Builds one placeholder per kept id, in step with the bound values: two ids give
    // "playlist_id" NOT IN (?, ?). With no ids the condition stays empty and the delete covers
    // every entry.
    for (const QString &playlistId : std::as_const(keepEntriesOf)) {
        kept += kept.empty() ? "?" : ", ?";
        keptIds.emplace_back(playlistId);
    }
    std::vector<SqlStatement> statements;
    statements.push_back(SqlStatement::remove(
        tables::playlistTracks,
        kept.empty() ? std::string() : R"("playlist_id" NOT IN ()" + kept + ")",
        std::move(keptIds)));
    statements.push_back(SqlStatement::remove(tables::playlists, {}, {}));
    co_await db_.connection().batch(std::move(statements));
}

QCoro::Task<> PlaylistDao::addTrackToPlaylist(QString playlistId, QString trackId)
{
    // The maximum is read in a statement of its own, so two additions running at once can both see
    // 4 and both insert at 5; the rowid tie-break in the reads then puts the earlier insert first.
    const qint64 greatest = co_await _getMaxPosition(playlistId);
    const auto entry = PlaylistTracksCompanion::insert(playlistId, trackId, greatest + 1);
    auto statement = SqlStatement::insert(tables::playlistTracks, entry.toColumns());
    co_await db_.connection().execute(std::move(statement));
    co_await _touchPlaylist(playlistId);
}

QCoro::Task<> PlaylistDao::addTracksToPlaylist(QString playlistId, QStringList trackIds)
{
    const qint64 greatest = co_await _getMaxPosition(playlistId);
    std::vector<SqlStatement> statements;
    // An empty list queues nothing, yet the playlist is still touched below.
    appendEntries(statements, playlistId, trackIds, greatest + 1);
    co_await db_.connection().batch(std::move(statements));
    co_await _touchPlaylist(playlistId);
}

QCoro::Task<> PlaylistDao::replacePlaylistTracks(QString playlistId, QStringList trackIds)
{
    std::vector<SqlStatement> statements;
    // The delete has to lead the batch: a track that stays in the playlist would otherwise collide
    // with its old entry. If an insert fails, for instance on an id listed twice, the rollback
    // brings the old entries back.
    statements.push_back(SqlStatement::remove(tables::playlistTracks, byPlaylist, {playlistId}));
    appendEntries(statements, playlistId, trackIds, 0);
    co_await db_.connection().batch(std::move(statements));
    co_await _touchPlaylist(playlistId);
}

QCoro::Task<> PlaylistDao::removeTrackFromPlaylist(QString playlistId, QString trackId)
{
    auto statement = SqlStatement::remove(tables::playlistTracks, byEntry, {playlistId, trackId});
    co_await db_.connection().execute(std::move(statement));
    // Closes the gap the delete left: positions 0, 2, 3 become 0, 1, 2. This runs, as does the
    // touch, even when no entry matched.
    co_await _reindexPositions(playlistId);
    co_await _touchPlaylist(playlistId);
}

QCoro::Task<> PlaylistDao::reorderTrack(QString playlistId, int oldIndex, int newIndex)
{
    QList<CachedTrack> tracks = co_await getPlaylistTracks(playlistId);
    const int n = int(tracks.size());
    // Must come before takeAt, which requires a valid index; an empty list has n = 0 and so
    // rejects every pair.
    if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex >= n)
        co_return;
    // newIndex names the moved track's final place in the shortened list.
    tracks.insert(newIndex, tracks.takeAt(oldIndex));
    std::vector<SqlStatement> statements;
    statements.reserve(std::size_t(n));
    // Every track in the list is rewritten, not just those between the two indexes, which also
    // evens out equal or gapped positions among them. Moving 3 to 1 in A, B, C, D writes A 0, D 1,
    // B 2, C 3.
    for (int i = 0; i < n; ++i)
        statements.push_back(setPosition(playlistId, tracks[i].id, i));
    co_await db_.connection().batch(std::move(statements));
    co_await _touchPlaylist(playlistId);
}

QCoro::Task<QStringList> PlaylistDao::getPlaylistsContainingTrack(QString trackId)
{
    SqlStatement statement{R"(SELECT "playlist_id" FROM "playlist_tracks" WHERE "track_id" = ?)",
                           {trackId}};
    co_return co_await db_.connection().selectTexts(std::move(statement));
}

QCoro::Task<qint64> PlaylistDao::_getMaxPosition(QString playlistId)
{
    SqlStatement statement{
        R"(SELECT MAX("position") FROM "playlist_tracks" WHERE "playlist_id" = ?)", {playlistId}};
    const auto greatest = co_await db_.connection().selectAggregate(std::move(statement));
    // MAX over no rows is NULL, which arrives as an empty optional; -1 makes the caller's "+ 1"
    // start a new playlist at 0.
    co_return greatest.value_or(-1);
}

QCoro::Task<> PlaylistDao::_touchPlaylist(QString playlistId)
{
    PlaylistsCompanion touched;
    // getAllPlaylists sorts on this column, so touching a playlist moves it towards the front of
    // that list.
    touched.updatedAt = QDateTime::currentDateTimeUtc();
    auto statement =
        SqlStatement::update(tables::playlists, touched.toColumns(), byId, {playlistId});
    co_await db_.connection().execute(std::move(statement));
}

QCoro::Task<> PlaylistDao::_reindexPositions(QString playlistId)
{
    // Reads playlist_tracks directly instead of through getPlaylistTracks, whose join drops
    // entries without a cached track; those need a number too.
    auto statement =
        SqlStatement::select(tables::playlistTracks, byPlaylist, {playlistId}, inPlayingOrder);
    const QList<PlaylistTrackEntry> entries =
        co_await db_.connection().select<PlaylistTrackEntry>(std::move(statement));
    std::vector<SqlStatement> statements;
    statements.reserve(std::size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        statements.push_back(setPosition(playlistId, entries[i].trackId, i));
    // One transaction for all the updates, so a failure part way leaves the previous numbering
    // whole.
    co_await db_.connection().batch(std::move(statements));
}

} // namespace orvo
