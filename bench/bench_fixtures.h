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

constexpr int longPlaylistTrackCount = 10'000;

// A database file holding one playlist "p" of 10k cached tracks, as a long
// playlist opened once online leaves the local copy.
struct LongPlaylistMirror {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::forFile(dir.filePath("bench.db")));

    LongPlaylistMirror()
    {
        QList<CachedTracksCompanion> tracks;
        QStringList ids;
        for (int i = 0; i < longPlaylistTrackCount; ++i) {
            const QString id = QStringLiteral("deezer_%1").arg(i);
            auto track = CachedTracksCompanion::insert(id, QStringLiteral("Track %1").arg(i));
            track.artistId = QStringLiteral("artist_%1").arg(i % 100);
            track.artistName = QStringLiteral("Artist %1").arg(i % 100);
            track.albumId = QStringLiteral("album_%1").arg(i / 12);
            track.albumTitle = QStringLiteral("Album %1").arg(i / 12);
            track.durationMs = qint64(180'000 + i);
            track.coverUrl = QStringLiteral("https://img.example/%1.jpg").arg(i / 12);
            track.isrc = QStringLiteral("FR%1").arg(i, 10, 10, QLatin1Char('0'));
            tracks.append(track);
            ids.append(id);
        }
        auto playlist = PlaylistsCompanion::insert(QStringLiteral("p"), QStringLiteral("Long"));
        playlist.createdAt = QDateTime::currentDateTime();
        playlist.updatedAt = QDateTime::currentDateTime();
        runTask(db->playlistDao().createPlaylist(playlist), std::chrono::minutes(2));
        runTask(db->trackCacheDao().upsertTracks(tracks), std::chrono::minutes(2));
        runTask(db->playlistDao().addTracksToPlaylist(QStringLiteral("p"), ids),
                std::chrono::minutes(2));
    }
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
