#pragma once

#include "database/database_connection.h"

#include <memory>

namespace orvo {

class PlaylistDao;
class TrackCacheDao;

// The local database: the seven tables (see tables.h) over one connection,
// migrated on the first statement, and its two stores.
class AppDatabase {
public:
    static constexpr int schemaVersion = 3;

    explicit AppDatabase(std::shared_ptr<DatabaseConnection> connection);
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    // Created on first access and kept, one per database.
    TrackCacheDao &trackCacheDao();
    PlaylistDao &playlistDao();

    DatabaseConnection &connection() { return *connection_; }

    // Creates or upgrades the schema of a freshly opened file.
    static void migration(SQLite::Database &db);

private:
    std::shared_ptr<DatabaseConnection> connection_;
    std::unique_ptr<TrackCacheDao> trackCacheDao_;
    std::unique_ptr<PlaylistDao> playlistDao_;
};

} // namespace orvo
