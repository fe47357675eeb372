/*
 * Ties the connection to the schema migration and creates each store on first request.
 */
#include "database/app_database.h"

#include "database/migration.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"

namespace orvo {

AppDatabase::AppDatabase(std::shared_ptr<DatabaseConnection> connection)
    : connection_(std::move(connection))
{
    // Registered before any statement can run through this object; the connection must not be
    // null.
    connection_->setSetup(&AppDatabase::migration);
}

// Defined here, where the store types are complete, as unique_ptr needs to delete them.
AppDatabase::~AppDatabase() = default;

void AppDatabase::migration(SQLite::Database &db)
{
    Migration::run(db, schemaVersion);
}

TrackCacheDao &AppDatabase::trackCacheDao()
{
    if (!trackCacheDao_)
        trackCacheDao_ = std::make_unique<TrackCacheDao>(*this);
    return *trackCacheDao_;
}

PlaylistDao &AppDatabase::playlistDao()
{
    if (!playlistDao_)
        playlistDao_ = std::make_unique<PlaylistDao>(*this);
    return *playlistDao_;
}

} // namespace orvo
