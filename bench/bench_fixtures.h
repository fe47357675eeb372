#pragma once

#include "core/async/run_task.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace orvo::bench {

// A listener's library at scale, as the local copy holds it after a while:
// 10k cached tracks over 200 albums of 50 tracks (by 100 artists), 50
// playlists (the first holds all 10k tracks, the others 20 each) and 500
// listens.
constexpr int libraryTrackCount = 10'000;
constexpr int libraryAlbumCount = 200;
constexpr int libraryArtistCount = 100;
constexpr int libraryPlaylistCount = 50;
constexpr int shortPlaylistLength = 20;
constexpr int libraryListenCount = 500;
constexpr int longPlaylistTrackCount = libraryTrackCount;

inline QString libraryTrackId(int i)
{
    return QStringLiteral("deezer_%1").arg(i);
}

// Every column a catalogue read fills, nulls where a relay leaves them out.
inline QList<CachedTracksCompanion> libraryTracks()
{
    const int perAlbum = libraryTrackCount / libraryAlbumCount;
    QList<CachedTracksCompanion> tracks;
    tracks.reserve(libraryTrackCount);
    for (int i = 0; i < libraryTrackCount; ++i) {
        auto track =
            CachedTracksCompanion::insert(libraryTrackId(i), QStringLiteral("Track %1").arg(i));
        track.artistId = QStringLiteral("deezer_%1").arg(i / perAlbum % libraryArtistCount);
        track.artistName = QStringLiteral("Artist %1").arg(i / perAlbum % libraryArtistCount);
        track.albumId = QStringLiteral("%1").arg(i / perAlbum);
        track.albumTitle = QStringLiteral("Album %1").arg(i / perAlbum);
        track.durationMs = qint64(180'000 + i);
        track.coverUrl = QStringLiteral("https://img.example/%1.jpg").arg(i / perAlbum);
        track.streamUrl = std::nullopt;
        track.isrc = QStringLiteral("FR%1").arg(i, 10, 10, QLatin1Char('0'));
        tracks.append(track);
    }
    return tracks;
}

// The playlist ids the seed uses unless given others: the long one first.
inline QStringList libraryPlaylistIds()
{
    QStringList ids{QStringLiteral("p")};
    for (int k = 1; k < libraryPlaylistCount; ++k)
        ids.append(QStringLiteral("p%1").arg(k));
    return ids;
}

// Writes the library into db: playlistIds[0] is the 10k playlist.
inline void seedLibrary(AppDatabase &db, const QStringList &playlistIds = libraryPlaylistIds())
{
    constexpr auto patience = std::chrono::minutes(2);
    const int perAlbum = libraryTrackCount / libraryAlbumCount;
    QList<CachedAlbumsCompanion> albums;
    for (int a = 0; a < libraryAlbumCount; ++a) {
        auto album = CachedAlbumsCompanion::insert(QStringLiteral("%1").arg(a),
                                                   QStringLiteral("Album %1").arg(a));
        album.artistId = QStringLiteral("deezer_%1").arg(a % libraryArtistCount);
        album.artistName = QStringLiteral("Artist %1").arg(a % libraryArtistCount);
        album.coverUrl = QStringLiteral("https://img.example/%1.jpg").arg(a);
        album.trackCount = qint64(perAlbum);
        albums.append(album);
    }
    QList<CachedArtistsCompanion> artists;
    for (int a = 0; a < libraryArtistCount; ++a)
        artists.append(CachedArtistsCompanion::insert(QStringLiteral("deezer_%1").arg(a),
                                                      QStringLiteral("Artist %1").arg(a)));
    runTask(db.trackCacheDao().upsertCatalogue(libraryTracks(), albums, artists), patience);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int k = 0; k < playlistIds.size(); ++k) {
        auto playlist =
            PlaylistsCompanion::insert(playlistIds[k], QStringLiteral("Playlist %1").arg(k));
        playlist.createdAt = now;
        playlist.updatedAt = now;
        runTask(db.playlistDao().createPlaylist(playlist), patience);
        const int length = k == 0 ? libraryTrackCount : shortPlaylistLength;
        QStringList ids;
        ids.reserve(length);
        for (int i = 0; i < length; ++i)
            ids.append(libraryTrackId((k * 97 + i) % libraryTrackCount));
        runTask(db.playlistDao().addTracksToPlaylist(playlistIds[k], ids), patience);
    }

    // Listens have no store of their own in the program: plain statements.
    std::vector<SqlStatement> listens;
    for (int i = 0; i < libraryListenCount; ++i) {
        const int track = (i * 37) % libraryTrackCount;
        listens.push_back(SqlStatement{
            R"(INSERT INTO "listening_history" ("track_id", "track_title", "artist_name",)"
            R"( "listened_at", "duration_listened_ms") VALUES (?, ?, ?, ?, ?))",
            {libraryTrackId(track), QStringLiteral("Track %1").arg(track),
             QStringLiteral("Artist %1").arg(track / perAlbum % libraryArtistCount),
             now.toSecsSinceEpoch() - qint64(i) * 600, qint64(150'000)}});
    }
    runTask(db.connection().batch(std::move(listens)), patience);
}

// A database file in a temporary folder holding the seeded library; the
// 10k playlist is "p".
struct LibraryMirror {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::forFile(dir.filePath("bench.db")));

    LibraryMirror() { seedLibrary(*db); }
};

// An origin where nothing listens: every request is refused at once, as
// when the machine is offline.
inline QString unreachableOrigin()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace orvo::bench
