/*
 * Keeps a local database copy of the backend's playlists and their tracks. Reads ask the backend
 * first, store what it answers and fall back to the local copy on failure. Writes send the request
 * first and change the database only after it succeeds, so a failed request throws to the caller
 * with the local copy unchanged; reorderTrack is the exception and keeps its move even when the
 * request fails. Coroutines called from outside hold a shared pointer to the repository, because
 * the last outside owner may let go while they are suspended.
 */
#include "features/playlists/data/playlist_repository.h"

#include "core/network/api_client.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/ordered_json.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <stdexcept>

namespace orvo {

namespace {

const QString kPlaylists = QStringLiteral("/api/playlists");

// Ids reach the path percent-encoded: a "/" or "?" inside an id must not
// change which resource is addressed.
QString playlistPath(const QString &playlistId)
{
    // With the id "a/b" the path ends in "/a%2Fb", one segment instead of two.
    return kPlaylists + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(playlistId));
}

QString tracksPath(const QString &playlistId)
{
    return playlistPath(playlistId) + QStringLiteral("/tracks");
}

QString trackPath(const QString &playlistId, const QString &trackId)
{
    return tracksPath(playlistId) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(trackId));
}

QString batchPath(const QString &playlistId)
{
    return tracksPath(playlistId) + QStringLiteral("/batch");
}

QString reorderPath(const QString &playlistId)
{
    return tracksPath(playlistId) + QStringLiteral("/reorder");
}

OrderedJson reorderBody(const QStringList &trackIds)
{
    // The body carries the complete list of ids in the new order, not the single move.
    return OrderedJson::object(
        {{QStringLiteral("track_ids"), QJsonArray::fromStringList(trackIds)}});
}

// One diagnostic line: the message, then the error's text form.
void log(const char *message, const std::exception &error, const char *after = "")
{
    // Without noquote, QDebug would put the QString in quotes and escape its special characters.
    qCInfo(playlistsLog).noquote()
        << QString::fromUtf8(message) + QString::fromUtf8(error.what()) + QString::fromUtf8(after);
}

// Request bodies keep the key order the backend documents.
OrderedJson playlistBody(const QString &name, const std::optional<QString> &description,
                         bool isPublic)
{
    return OrderedJson::object({{QStringLiteral("name"), name},
                                {QStringLiteral("description"), orNull(description)},
                                {QStringLiteral("is_public"), isPublic}});
}

// The record the backend stores for one track of a playlist.
OrderedJson backendTrackRecord(const Track &track)
{
    return OrderedJson::object({{QStringLiteral("track_id"), track.id},
                                {QStringLiteral("isrc"), orNull(track.isrc)},
                                {QStringLiteral("title"), track.title},
                                {QStringLiteral("artist"), track.artistName},
                                {QStringLiteral("cover_url"), orNull(track.coverUrl)},
                                {QStringLiteral("duration_ms"), track.durationMs}});
}

// A cache row that writes only what is known about the track: a value the
// source did not carry leaves the stored column alone, so a short playlist
// record never blanks the album or artist id a catalogue read stored. The
// title is always written, as a new row needs one; the file path, genres
// and cache time are never touched.
template <typename Carries> CachedTracksCompanion cacheRow(const Track &track, Carries carries)
{
    auto row = CachedTracksCompanion::insert(track.id, track.title);
    // Each question lists every accepted spelling of one field, and a single match is enough. The
    // bare "artist" is the key backendTrackRecord writes.
    if (carries({"artistId", "artist_id"}))
        row.artistId = std::optional<QString>(track.artistId);
    if (carries({"artistName", "artist_name", "artist"}))
        row.artistName = std::optional<QString>(track.artistName);
    if (carries({"albumId", "album_id"}))
        row.albumId = track.albumId;
    if (carries({"albumTitle", "album_title"}))
        row.albumTitle = track.albumTitle;
    if (carries({"durationMs", "duration_ms"}))
        row.durationMs = track.durationMs;
    if (carries({"coverUrl", "cover_url"}))
        row.coverUrl = track.coverUrl;
    if (carries({"streamUrl", "stream_url"}))
        row.streamUrl = track.streamUrl;
    if (carries({"isrc"}))
        row.isrc = track.isrc;
    return row;
}

// From a backend record: the keys it holds with a value.
CachedTracksCompanion cacheRowFromRecord(const Track &track, const QJsonObject &record)
{
    return cacheRow(track, [&record](JsonReader::Keys keys) {
        for (const char *key : keys) {
            const QJsonValue value = record.value(QLatin1String(key));
            // A key present with null counts as not carried: "album_id": null leaves a stored
            // album id in place.
            if (!value.isUndefined() && !value.isNull())
                return true;
        }
        return false;
    });
}

// From a track value: the fields that hold a value (an empty artist id is
// a track that came without one).
CachedTracksCompanion cacheRowFromTrack(const Track &track)
{
    const QJsonObject fields = track.toJson();
    return cacheRow(track, [&fields](JsonReader::Keys keys) {
        for (const char *key : keys) {
            const QJsonValue value = fields.value(QLatin1String(key));
            // Strings must be non-empty, while other values only have to be present and not null,
            // so a number counts even when it is 0.
            if (value.isString() ? !value.toString().isEmpty()
                                 : !value.isNull() && !value.isUndefined())
                return true;
        }
        return false;
    });
}

// The track count is not part of the row; localPlaylists and getPlaylist work it out from the
// stored entries.
PlaylistsCompanion localRow(const Playlist &playlist)
{
    auto row = PlaylistsCompanion::insert(playlist.id, playlist.name);
    row.description = playlist.description;
    row.isPublic = playlist.isPublic;
    row.createdAt = playlist.createdAt;
    row.updatedAt = playlist.updatedAt;
    return row;
}

} // namespace

std::shared_ptr<PlaylistRepository>
PlaylistRepository::create(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> api)
{
    // The object has to be owned by a shared_ptr from the start, since shared_from_this in the
    // coroutines throws otherwise.
    return std::shared_ptr<PlaylistRepository>(
        new PlaylistRepository(std::move(database), std::move(api)));
}

PlaylistRepository::PlaylistRepository(std::shared_ptr<AppDatabase> database,
                                       std::shared_ptr<ApiClient> api)
    : database_(std::move(database)), api_(std::move(api))
{
}

PlaylistDao &PlaylistRepository::playlists() const
{
    return database_->playlistDao();
}

TrackCacheDao &PlaylistRepository::trackCache() const
{
    return database_->trackCacheDao();
}

// Tries the backend, then the local copy, then settles for an empty list, so an empty result can
// mean either no playlists or two failures. The fallback stands after the first try block because
// co_await is not allowed inside a catch handler.
QCoro::Task<QList<Playlist>> PlaylistRepository::getPlaylists()
{
    const auto keep = shared_from_this();
    try {
        co_return co_await fetchPlaylists();
    } catch (const std::exception &error) {
        log("Network fetch failed for playlists, using local cache: ", error);
    }
    try {
        co_return co_await localPlaylists();
    } catch (const std::exception &error) {
        log("Failed to get playlists: ", error);
    }
    co_return QList<Playlist>{};
}

QCoro::Task<QList<Playlist>> PlaylistRepository::fetchPlaylists()
{
    const QJsonArray records = co_await api_->get<QJsonArray>(kPlaylists);
    QList<Playlist> result;
    QSet<QString> backendIds;
    result.reserve(records.size());
    // Every record is converted before the first database write, so one that throws while being
    // read leaves the local copy as it was and sends getPlaylists to the fallback.
    for (const QJsonValue &record : records) {
        result.append(Playlist::fromPlaylistRow(JsonReader::of(record, "playlist").json()));
        backendIds.insert(result.constLast().id);
    }
    for (const Playlist &playlist : std::as_const(result))
        co_await playlists().upsertPlaylist(localRow(playlist));
    // The backend's list is taken as complete. If it names A and B while the database holds A, B
    // and C, then C is deleted locally; an empty answer deletes all of them.
    const QList<PlaylistRow> stored = co_await playlists().getAllPlaylists();
    for (const PlaylistRow &row : stored) {
        if (!backendIds.contains(row.id))
            co_await playlists().deletePlaylist(row.id);
    }
    co_return result;
}

QCoro::Task<QList<Playlist>> PlaylistRepository::localPlaylists()
{
    const QList<PlaylistRow> rows = co_await playlists().getAllPlaylists();
    QList<Playlist> result;
    result.reserve(rows.size());
    for (const PlaylistRow &row : rows) {
        // One count query per playlist, as the row itself does not supply the number.
        const int count = co_await playlists().getTrackCount(row.id);
        result.append(Playlist::fromLocalRow(row).copyWith(std::nullopt, count));
    }
    co_return result;
}

// The refresh only updates the database; the result is read from there whether or not it
// succeeded. Name, description and the other playlist fields are not fetched here, so a playlist
// with no local row gives nullopt even when its tracks arrived.
QCoro::Task<std::optional<Playlist>> PlaylistRepository::getPlaylist(QString playlistId)
{
    const auto keep = shared_from_this();
    try {
        co_await refreshPlaylistTracks(playlistId);
    } catch (const std::exception &error) {
        log("Network fetch failed for playlist tracks, using local cache: ", error);
    }
    try {
        const std::optional<PlaylistRow> row = co_await playlists().getPlaylistById(playlistId);
        if (!row)
            co_return std::nullopt;
        QList<Track> tracks = co_await localTracks(playlistId);
        const int count = int(tracks.size());
        co_return Playlist::fromLocalRow(*row).copyWith(std::move(tracks), count);
    } catch (const std::exception &error) {
        log("Failed to get playlist: ", error);
    }
    co_return std::nullopt;
}

// Replaces the local track list of one playlist with the backend's. The answer is read in full
// before anything is written, and errors are left to getPlaylist, which logs them and carries on
// with the stored tracks.
QCoro::Task<> PlaylistRepository::refreshPlaylistTracks(QString playlistId)
{
    const QJsonArray records = co_await api_->get<QJsonArray>(tracksPath(playlistId));
    QList<CachedTracksCompanion> rows;
    QStringList ids;
    QSet<QString> seen;
    rows.reserve(records.size());
    ids.reserve(records.size());
    for (const QJsonValue &value : records) {
        const QJsonObject record = JsonReader::of(value, "track").json();
        const Track track = Track::fromJson(record);
        // The local copy holds a track once; a list naming it twice keeps
        // its first place.
        if (seen.contains(track.id))
            continue;
        seen.insert(track.id);
        rows.append(cacheRowFromRecord(track, record));
        ids.append(track.id);
    }
    // Track rows go in before the playlist's entries: the entries are only ids, and
    // getPlaylistTracks later returns the cached rows behind them.
    co_await trackCache().upsertTracks(std::move(rows));
    co_await playlists().replacePlaylistTracks(playlistId, std::move(ids));
}

QCoro::Task<QList<Track>> PlaylistRepository::localTracks(QString playlistId)
{
    const QList<CachedTrack> rows = co_await playlists().getPlaylistTracks(std::move(playlistId));
    QList<Track> tracks;
    tracks.reserve(rows.size());
    for (const CachedTrack &row : rows)
        tracks.append(Track::fromLocalRow(row));
    shareRepeatedTexts(tracks);
    co_return tracks;
}

QCoro::Task<Playlist>
PlaylistRepository::createPlaylist(QString name, std::optional<QString> description, bool isPublic)
{
    const auto keep = shared_from_this();
    const QJsonObject answer =
        co_await api_->post<QJsonObject>(kPlaylists, playlistBody(name, description, isPublic));
    const QString id = JsonReader(answer).text({"id"}).value_or(QString());
    // Without an id there is no key for a local row, so nothing is stored. The exception reaches
    // the caller even though the request itself succeeded.
    if (id.isEmpty())
        throw std::runtime_error("The server created the playlist without giving its id");

    // The timestamps come from this machine's clock and serve until fetchPlaylists writes the
    // backend's record over the row.
    const QDateTime now = QDateTime::currentDateTime();
    Playlist playlist{.id = id,
                      .name = name,
                      .description = description,
                      .isPublic = isPublic,
                      .coverUrl = std::nullopt,
                      .createdAt = now,
                      .updatedAt = now,
                      .tracks = {},
                      .trackCount = 0};
    co_await playlists().createPlaylist(localRow(playlist));
    co_return playlist;
}

QCoro::Task<> PlaylistRepository::updatePlaylist(QString playlistId, QString name,
                                                 std::optional<QString> description, bool isPublic)
{
    const auto keep = shared_from_this();
    co_await api_->put(playlistPath(playlistId), playlistBody(name, description, isPublic));
    // Only these four fields are set; the creation time is left out, so the update does not
    // replace it.
    PlaylistsCompanion changes;
    changes.name = name;
    changes.description = description;
    changes.isPublic = isPublic;
    changes.updatedAt = QDateTime::currentDateTime();
    co_await playlists().updatePlaylist(playlistId, std::move(changes));
}

QCoro::Task<> PlaylistRepository::deletePlaylist(QString playlistId)
{
    const auto keep = shared_from_this();
    // The backend goes first: were the local row deleted before a failing request, the next
    // fetchPlaylists would bring the playlist back.
    co_await api_->del(playlistPath(playlistId));
    co_await playlists().deletePlaylist(playlistId);
}

QCoro::Task<> PlaylistRepository::addTrackToPlaylist(QString playlistId, Track track)
{
    const auto keep = shared_from_this();
    co_await api_->post(tracksPath(playlistId), backendTrackRecord(track));
    // The track is cached before the entry that refers to it is added, the same order as in
    // refreshPlaylistTracks.
    co_await trackCache().upsertTrack(cacheRowFromTrack(track));
    co_await playlists().addTrackToPlaylist(playlistId, track.id);
}

QCoro::Task<> PlaylistRepository::addTracksToPlaylist(QString playlistId, QList<Track> tracks)
{
    // An empty list ends here, without a request or a database write.
    if (tracks.isEmpty())
        co_return;
    const auto keep = shared_from_this();
    OrderedJson records = OrderedJson::array();
    QList<CachedTracksCompanion> rows;
    QStringList ids;
    rows.reserve(tracks.size());
    ids.reserve(tracks.size());
    // One pass builds the request records, the cache rows and the ids, so all three keep the order
    // of the given tracks. Repeated tracks are not filtered out here.
    for (const Track &track : std::as_const(tracks)) {
        records.append(backendTrackRecord(track));
        rows.append(cacheRowFromTrack(track));
        ids.append(track.id);
    }
    // All tracks travel in one request. If it throws, neither the cache rows nor the entries are
    // written.
    co_await api_->post(batchPath(playlistId), records);
    co_await trackCache().upsertTracks(std::move(rows));
    co_await playlists().addTracksToPlaylist(playlistId, std::move(ids));
}

QCoro::Task<> PlaylistRepository::removeTrackFromPlaylist(QString playlistId, QString trackId)
{
    const auto keep = shared_from_this();
    co_await api_->del(trackPath(playlistId, trackId));
    co_await playlists().removeTrackFromPlaylist(playlistId, trackId);
}

// Moves a track to the place the target track holds. Both are named by id, not by row, so the
// positions are looked up in the stored order once this move's turn has come.
QCoro::Task<> PlaylistRepository::reorderTrack(QString playlistId, QString trackId,
                                               QString targetTrackId)
{
    const auto keep = shared_from_this();
    // A move sent while an earlier one is on its way would be built from the
    // order before that one.
    const auto turn = co_await moves_.turn(playlistId);
    const QList<CachedTrack> rows = co_await playlists().getPlaylistTracks(playlistId);
    QStringList ids;
    ids.reserve(rows.size());
    for (const CachedTrack &row : rows)
        ids.append(row.id);
    const int oldIndex = int(ids.indexOf(trackId));
    const int newIndex = int(ids.indexOf(targetTrackId));
    // An unknown id, or a track dropped on itself, leaves nothing to move and sends no request.
    if (oldIndex < 0 || newIndex < 0 || oldIndex == newIndex)
        co_return;
    // The track takes the target's index. In a, b, c, d, moving a onto c (0 to 2) gives b, c, a,
    // d, after the target; moving d onto b (3 to 1) gives a, d, b, c, before it.
    ids.move(oldIndex, newIndex);

    // A failure is logged and not passed on, and the code below still applies the move to the
    // local copy.
    try {
        co_await api_->put(reorderPath(playlistId), reorderBody(ids));
    } catch (const std::exception &error) {
        log("Failed to sync reorder to backend: ", error,
            "; the new order is kept only locally until the next refresh from the backend");
    }
    // The local copy may have changed while the backend answered: a track
    // removed, or a refresh that already holds the new order. The track goes
    // right after the one it follows in the new order, wherever that is now.
    QStringList current;
    for (const CachedTrack &row : co_await playlists().getPlaylistTracks(playlistId))
        current.append(row.id);
    const int from = int(current.indexOf(trackId));
    // The track was removed while the request was running, so there is no entry left to place.
    if (from < 0)
        co_return;
    // Taken out before the search, so that the position found is counted in the list without the
    // track, as the destination of a move is.
    current.removeAt(from);
    int to = 0;
    // Walks back from the track's predecessor in the new order to the nearest one still stored.
    // Say the new order is b, c, a, d with a moved, and c was removed meanwhile, leaving a, b, d.
    // Without a that is b, d; c is not found, b is at 0, so a goes to 1 and the result is b, a, d.
    // If no predecessor is left, the track goes to the front.
    for (qsizetype k = ids.indexOf(trackId) - 1; k >= 0; --k) {
        if (const qsizetype before = current.indexOf(ids[k]); before >= 0) {
            to = int(before) + 1;
            break;
        }
    }
    // Equal positions mean the local copy already has the track in place, for example after a
    // refresh that brought the new order, and no write is needed.
    if (to != from)
        co_await playlists().reorderTrack(playlistId, from, to);
}

} // namespace orvo
