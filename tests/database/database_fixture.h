#pragma once

#include "core/async/run_task.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"

#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}

namespace orvo::testing {

// A database over a file in a fresh temporary directory, and a second,
// plain SQLite connection to look at the file directly.
class DatabaseFixture : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("test.db")); }

    AppDatabase &db()
    {
        if (!db_)
            db_ = std::make_unique<AppDatabase>(DatabaseConnection::forFile(path()));
        return *db_;
    }
    TrackCacheDao &tracks() { return db().trackCacheDao(); }
    PlaylistDao &playlists() { return db().playlistDao(); }

    // Opens the database (running the migration) without changing anything.
    void open() { run(tracks().getTrack(QStringLiteral("none"))); }

    SQLite::Database raw() const
    {
        return SQLite::Database(path().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    }
    qint64 scalar(const std::string &sql) const { return raw().execAndGet(sql).getInt64(); }

    template <typename T> static T run(QCoro::Task<T> task)
    {
        return runTask(std::move(task), std::chrono::seconds(20));
    }

    QTemporaryDir dir_;
    std::unique_ptr<AppDatabase> db_;
};

} // namespace orvo::testing
