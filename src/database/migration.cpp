/*
 * Builds the tables of a new database or lifts an existing one to the requested schema version.
 * The version stored in the file decides the path: 0 creates everything at once, a lower version
 * walks up one step at a time, an equal or higher one is left as it is. Both writing paths record
 * the version reached in the same transaction as the table changes, so the stored number and the
 * tables agree. SQLite exceptions pass through to the caller.
 */
#include "database/migration.h"

#include <QDebug>

#include <SQLiteCpp/SQLiteCpp.h>

#include <string>

namespace orvo {

namespace {

// The tables in creation order, as the current version declares them.
const char *const createStatements[] = {
    R"(CREATE TABLE "cached_tracks" ()"
    R"("id" TEXT NOT NULL, )"
    R"("title" TEXT NOT NULL, )"
    R"("artist_id" TEXT NULL, )"
    R"("artist_name" TEXT NULL, )"
    R"("album_id" TEXT NULL, )"
    R"("album_title" TEXT NULL, )"
    R"("duration_ms" INTEGER NOT NULL DEFAULT 0, )"
    R"("cover_url" TEXT NULL, )"
    R"("stream_url" TEXT NULL, )"
    R"("isrc" TEXT NULL, )"
    R"("local_file_path" TEXT NULL, )"
    R"("genres" TEXT NOT NULL DEFAULT '[]', )"
    R"("cached_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"(PRIMARY KEY ("id")))",

    R"(CREATE TABLE "cached_artists" ()"
    R"("id" TEXT NOT NULL, )"
    R"("name" TEXT NOT NULL, )"
    R"("image_url" TEXT NULL, )"
    R"("genres" TEXT NOT NULL DEFAULT '[]', )"
    R"("disambiguation" TEXT NULL, )"
    R"("country" TEXT NULL, )"
    R"("cached_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"(PRIMARY KEY ("id")))",

    R"(CREATE TABLE "cached_albums" ()"
    R"("id" TEXT NOT NULL, )"
    R"("title" TEXT NOT NULL, )"
    R"("artist_id" TEXT NULL, )"
    R"("artist_name" TEXT NULL, )"
    R"("cover_url" TEXT NULL, )"
    R"("release_date" TEXT NULL, )"
    R"("track_count" INTEGER NOT NULL DEFAULT 0, )"
    R"("genres" TEXT NOT NULL DEFAULT '[]', )"
    R"("cached_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"(PRIMARY KEY ("id")))",

    R"(CREATE TABLE "playlists" ()"
    R"("id" TEXT NOT NULL, )"
    R"("name" TEXT NOT NULL, )"
    R"("description" TEXT NULL, )"
    R"("is_public" INTEGER NOT NULL DEFAULT 0 CHECK ("is_public" IN (0, 1)), )"
    R"("cover_url" TEXT NULL, )"
    R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"("updated_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"(PRIMARY KEY ("id")))",

    R"(CREATE TABLE "playlist_tracks" ()"
    R"("playlist_id" TEXT NOT NULL, )"
    R"("track_id" TEXT NOT NULL, )"
    R"("position" INTEGER NOT NULL, )"
    R"("added_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"(PRIMARY KEY ("playlist_id", "track_id")))",

    R"(CREATE TABLE "listening_history" ()"
    R"("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
    R"("track_id" TEXT NOT NULL, )"
    R"("track_title" TEXT NULL, )"
    R"("artist_name" TEXT NULL, )"
    R"("cover_url" TEXT NULL, )"
    R"("genres" TEXT NOT NULL DEFAULT '[]', )"
    R"("listened_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"("duration_listened_ms" INTEGER NOT NULL DEFAULT 0))",

    R"(CREATE TABLE "queue_items" ()"
    R"("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
    R"("track_id" TEXT NOT NULL, )"
    R"("track_data" TEXT NOT NULL, )"
    R"("position" INTEGER NOT NULL))",
};

// The number lives in the file's header and follows the open transaction, so callers set it before
// the commit and a rollback takes it back too.
void setUserVersion(SQLite::Database &db, int version)
{
    // PRAGMA takes no bound parameters; the version is our own integer.
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

} // namespace

int Migration::userVersion(SQLite::Database &db)
{
    // A file that never had a version set reads 0, which run takes for a new one.
    return db.execAndGet("PRAGMA user_version").getInt();
}

void Migration::run(SQLite::Database &db, int schemaVersion)
{
    const int from = userVersion(db);
    if (from == 0) {
        // The create statements already contain the columns the upgrade steps add, such as isrc,
        // so running those steps as well would fail on a duplicate column.
        onCreate(db, schemaVersion);
        return;
    }
    if (from > schemaVersion) {
        qWarning().noquote() << "[AppDatabase] File schema version" << from << "is newer than"
                             << schemaVersion << "; opening it unchanged";
        return;
    }
    // With a file at 1 and schemaVersion 3 this runs step 2, then step 3; an equal version runs
    // nothing. A throw in step 3 leaves the file at 2, and the next run starts at 3.
    for (int version = from + 1; version <= schemaVersion; ++version)
        upgradeTo(db, version);
}

void Migration::onCreate(SQLite::Database &db, int schemaVersion)
{
    // Unless the commit below is reached, the destructor rolls back, so a failing statement leaves
    // version 0 and a later run can create the tables from scratch.
    SQLite::Transaction transaction(db);
    for (const char *statement : createStatements)
        db.exec(statement);
    setUserVersion(db, schemaVersion);
    transaction.commit();
}

void Migration::upgradeTo(SQLite::Database &db, int version)
{
    SQLite::Transaction transaction(db);
    switch (version) {
    case 2:
        db.exec(R"(ALTER TABLE "cached_tracks" ADD COLUMN "isrc" TEXT NULL)");
        db.exec(R"(ALTER TABLE "cached_tracks" ADD COLUMN "local_file_path" TEXT NULL)");
        break;
    case 3:
        db.exec(R"(ALTER TABLE "listening_history" ADD COLUMN "cover_url" TEXT NULL)");
        break;
    // A version without table changes still gets its number recorded below.
    default:
        break;
    }
    setUserVersion(db, version);
    transaction.commit();
}

} // namespace orvo
