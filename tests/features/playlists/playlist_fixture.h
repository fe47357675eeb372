/*
 * Gives playlist tests a repository over a temporary SQLite file and a scripted HTTP server, with
 * helpers to fill and read both sides. Helpers that touch the DAOs run their coroutine to its end
 * through run(), so tests can call them like plain functions. The members depend on each other in
 * declaration order, from server and directory through database and API client to the repository.
 * On teardown the server stops first and pending tasks finish before any of these members is
 * destroyed.
 */
#pragma once

#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"
#include "features/playlists/data/playlist_repository.h"
#include "support/pending_tasks.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString. Without it a failed comparison would not print the text as a quoted string.
inline void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}

namespace orvo::testing {

// A repository over a real database file and the scripted server.
class PlaylistFixture : public ::testing::Test {
protected:
    // A request a test left unanswered fails now, so that the task awaiting
    // it ends while the repository and its database still exist; left
    // waiting, it would keep the network thread running past the program.
    ~PlaylistFixture() override
    {
        server_.stop();
        finishPendingTasks();
    }

    // Waits for the task with a limit of 20 seconds and hands back its result.
    template <typename T> static T run(QCoro::Task<T> task)
    {
        return runTask(std::move(task), std::chrono::seconds(20));
    }

    PlaylistDao &dao() { return db_->playlistDao(); }
    TrackCacheDao &cache() { return db_->trackCacheDao(); }

    // A playlist row changed at the given second.
    void storePlaylist(const QString &id, const QString &name, qint64 updatedAt = 1000)
    {
        // The creation time is fixed at second 500, before the default change time of 1000.
        auto row = PlaylistsCompanion::insert(id, name);
        row.createdAt = QDateTime::fromSecsSinceEpoch(500);
        row.updatedAt = QDateTime::fromSecsSinceEpoch(updatedAt);
        run(dao().createPlaylist(row));
    }
    void storeTrack(const QString &id, const QString &albumId = {})
    {
        auto row = CachedTracksCompanion::insert(id, QStringLiteral("Title ") + id);
        // Album and artist are set together or not at all. A track "x" on album "7" gets "Album 7"
        // and the artist id "ar-x", so two tracks of one album have different artists.
        if (!albumId.isEmpty()) {
            row.albumId = std::optional<QString>(albumId);
            row.albumTitle = std::optional<QString>(QStringLiteral("Album ") + albumId);
            row.artistId = std::optional<QString>(QStringLiteral("ar-") + id);
        }
        run(cache().upsertTrack(row));
    }
    void storeEntries(const QString &playlistId, const QStringList &trackIds)
    {
        run(dao().addTracksToPlaylist(playlistId, trackIds));
    }

    QStringList localPlaylistIds() { return idsOf(run(dao().getAllPlaylists())); }
    QStringList localTrackIds(const QString &playlistId)
    {
        QStringList ids;
        for (const auto &track : run(dao().getPlaylistTracks(playlistId)))
            ids.append(track.id);
        return ids;
    }
    qint64 scalar(const std::string &sql)
    {
        // Opens a second, read-only connection to the same file, so it sees what has been
        // committed. The statement must yield a row, whose first column is returned; SQLiteCpp
        // throws otherwise.
        SQLite::Database raw(dir_.filePath("orvo.db").toStdString(), SQLite::OPEN_READONLY);
        return raw.execAndGet(sql).getInt64();
    }

    // Works for every item type with an id member, and keeps order and duplicates.
    template <typename T> static QStringList idsOf(const QList<T> &items)
    {
        QStringList ids;
        for (const auto &item : items)
            ids.append(item.id);
        return ids;
    }

    // The backend's form of a track. Its title follows the same pattern as storeTrack() and
    // track(), so the three agree for one id.
    static QJsonObject trackRecord(const QString &id)
    {
        return {{"track_id", id},
                {"isrc", QJsonValue::Null},
                {"title", QStringLiteral("Title ") + id},
                {"artist", "Artist"},
                {"cover_url", QJsonValue::Null},
                {"duration_ms", 1000}};
    }
    static Track track(const QString &id)
    {
        Track t;
        t.id = id;
        t.title = QStringLiteral("Title ") + id;
        t.artistName = QStringLiteral("Artist");
        t.durationMs = 1000;
        return t;
    }

    // Every later request is refused: no network.
    void goOffline() { server_.stop(); }

    ScriptedHttpServer server_;
    SnackBarRecorder snackBars_;
    QTemporaryDir dir_;
    // Needs dir_ for its path, so it has to be declared after it; the same holds for api_ and
    // server_.
    std::shared_ptr<AppDatabase> db_ =
        std::make_shared<AppDatabase>(DatabaseConnection::forFile(dir_.filePath("orvo.db")));
    std::shared_ptr<ApiClient> api_ = ApiClient::create(server_.baseUrl(), QString());
    std::shared_ptr<PlaylistRepository> repository_ = PlaylistRepository::create(db_, api_);
};

} // namespace orvo::testing
