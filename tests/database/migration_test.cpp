/*
 * Checks what schema creation and upgrades leave in the database file. Most tests drive the
 * database through its DAOs, whose first statement opens the file and runs the migration, and then
 * read the result through a separate plain SQLite connection. A test that needs an older or
 * unusual file must therefore write it before its first DAO call. Settings that belong to one
 * connection, such as the sync level, are asked through the database's own connection instead. The
 * remaining tests cover failed opens, the in-memory variant and the default path.
 */
#include "database_fixture.h"

#include "database/database_error.h"
#include "database/migration.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvo::testing {
namespace {

// Compared as text with what SQLite stored, so spacing and letter case count. strftime returns
// text, which the cast turns into whole seconds since the epoch.
const std::string now = "DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";

// The schema a new file must carry, in creation order.
const std::vector<std::pair<std::string, std::string>> expectedTables = {
    {"cached_tracks",
     R"(CREATE TABLE "cached_tracks" ("id" TEXT NOT NULL, "title" TEXT NOT NULL, )"
     R"("artist_id" TEXT NULL, "artist_name" TEXT NULL, "album_id" TEXT NULL, )"
     R"("album_title" TEXT NULL, "duration_ms" INTEGER NOT NULL DEFAULT 0, "cover_url" TEXT NULL, )"
     R"("stream_url" TEXT NULL, "isrc" TEXT NULL, "local_file_path" TEXT NULL, )"
     R"("genres" TEXT NOT NULL DEFAULT '[]', "cached_at" INTEGER NOT NULL )" +
         now + R"(, PRIMARY KEY ("id")))"},
    {"cached_artists",
     R"(CREATE TABLE "cached_artists" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, )"
     R"("image_url" TEXT NULL, "genres" TEXT NOT NULL DEFAULT '[]', "disambiguation" TEXT NULL, )"
     R"("country" TEXT NULL, "cached_at" INTEGER NOT NULL )" +
         now + R"(, PRIMARY KEY ("id")))"},
    {"cached_albums", R"(CREATE TABLE "cached_albums" ("id" TEXT NOT NULL, "title" TEXT NOT NULL, )"
                      R"("artist_id" TEXT NULL, "artist_name" TEXT NULL, "cover_url" TEXT NULL, )"
                      R"("release_date" TEXT NULL, "track_count" INTEGER NOT NULL DEFAULT 0, )"
                      R"("genres" TEXT NOT NULL DEFAULT '[]', "cached_at" INTEGER NOT NULL )" +
                          now + R"(, PRIMARY KEY ("id")))"},
    {"playlists", R"(CREATE TABLE "playlists" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, )"
                  R"("description" TEXT NULL, )"
                  R"("is_public" INTEGER NOT NULL DEFAULT 0 CHECK ("is_public" IN (0, 1)), )"
                  R"("cover_url" TEXT NULL, "created_at" INTEGER NOT NULL )" +
                      now + R"(, "updated_at" INTEGER NOT NULL )" + now +
                      R"(, PRIMARY KEY ("id")))"},
    {"playlist_tracks",
     R"(CREATE TABLE "playlist_tracks" ("playlist_id" TEXT NOT NULL, "track_id" TEXT NOT NULL, )"
     R"("position" INTEGER NOT NULL, "added_at" INTEGER NOT NULL )" +
         now + R"(, PRIMARY KEY ("playlist_id", "track_id")))"},
    {"listening_history",
     R"(CREATE TABLE "listening_history" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
     R"("track_id" TEXT NOT NULL, "track_title" TEXT NULL, "artist_name" TEXT NULL, )"
     R"("cover_url" TEXT NULL, "genres" TEXT NOT NULL DEFAULT '[]', "listened_at" INTEGER NOT NULL )" +
         now + R"(, "duration_listened_ms" INTEGER NOT NULL DEFAULT 0))"},
    {"queue_items",
     R"(CREATE TABLE "queue_items" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
     R"("track_id" TEXT NOT NULL, "track_data" TEXT NOT NULL, "position" INTEGER NOT NULL))"},
};

// The seven tables as version 1 declared them.
const std::vector<std::string> versionOneSchema = {
    R"(CREATE TABLE "cached_tracks" ("id" TEXT NOT NULL, "title" TEXT NOT NULL, "artist_id" TEXT, )"
    R"("artist_name" TEXT, "album_id" TEXT, "album_title" TEXT, "duration_ms" INTEGER NOT NULL DEFAULT 0, )"
    R"("cover_url" TEXT, "stream_url" TEXT, "genres" TEXT NOT NULL DEFAULT '[]', )"
    R"("cached_at" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("id")))",
    R"(CREATE TABLE "cached_artists" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "image_url" TEXT, )"
    R"("genres" TEXT NOT NULL DEFAULT '[]', "disambiguation" TEXT, "country" TEXT, )"
    R"("cached_at" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("id")))",
    R"(CREATE TABLE "cached_albums" ("id" TEXT NOT NULL, "title" TEXT NOT NULL, "artist_id" TEXT, )"
    R"("artist_name" TEXT, "cover_url" TEXT, "release_date" TEXT, "track_count" INTEGER NOT NULL DEFAULT 0, )"
    R"("genres" TEXT NOT NULL DEFAULT '[]', "cached_at" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("id")))",
    R"(CREATE TABLE "playlists" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "description" TEXT, )"
    R"("is_public" INTEGER NOT NULL DEFAULT 0 CHECK ("is_public" IN (0, 1)), "cover_url" TEXT, )"
    R"("created_at" INTEGER NOT NULL DEFAULT 0, "updated_at" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("id")))",
    R"(CREATE TABLE "playlist_tracks" ("playlist_id" TEXT NOT NULL, "track_id" TEXT NOT NULL, )"
    R"("position" INTEGER NOT NULL, "added_at" INTEGER NOT NULL DEFAULT 0, )"
    R"(PRIMARY KEY ("playlist_id", "track_id")))",
    R"(CREATE TABLE "listening_history" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
    R"("track_id" TEXT NOT NULL, "track_title" TEXT, "artist_name" TEXT, )"
    R"("genres" TEXT NOT NULL DEFAULT '[]', "listened_at" INTEGER NOT NULL DEFAULT 0, )"
    R"("duration_listened_ms" INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE "queue_items" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
    R"("track_id" TEXT NOT NULL, "track_data" TEXT NOT NULL, "position" INTEGER NOT NULL))",
};

// Names come back in table order, with columns added by ALTER TABLE last. An unknown table gives
// an empty list, not an error.
std::vector<std::string> columnNames(SQLite::Database &db, const std::string &table)
{
    SQLite::Statement query(db, "SELECT name FROM pragma_table_info(?)");
    query.bind(1, table);
    std::vector<std::string> names;
    while (query.executeStep())
        names.push_back(query.getColumn(0).getString());
    return names;
}

using MigrationTest = DatabaseFixture;

// sqlite_master keeps the text of each CREATE TABLE statement, so a changed default, column order
// or even a space in the schema fails this test.
TEST_F(MigrationTest, NewFileGetsTheSevenTablesAndVersionThree)
{
    open();

    auto file = raw();
    // SQLite creates sqlite_sequence by itself for the AUTOINCREMENT tables, so it is left out.
    // The rowid order is the order of creation that the expected list follows.
    SQLite::Statement tables(file, "SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                   "AND name <> 'sqlite_sequence' ORDER BY rowid");
    std::vector<std::pair<std::string, std::string>> actual;
    while (tables.executeStep())
        actual.emplace_back(tables.getColumn(0).getString(), tables.getColumn(1).getString());
    EXPECT_EQ(actual, expectedTables);
    EXPECT_EQ(file.execAndGet("PRAGMA user_version").getInt(), 3);
    // The TEXT primary keys bring automatic indexes named sqlite_autoindex_..., which do not
    // count. Any other index or trigger would be an addition to the schema.
    EXPECT_EQ(
        file.execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('index', 'trigger') "
                        "AND name NOT LIKE 'sqlite_autoindex_%'")
            .getInt(),
        0);
}

TEST_F(MigrationTest, ColumnDefaultsAreFilledBySqlite)
{
    // The two clock readings bracket the insert. All three values are whole seconds, so the bounds
    // have to be inclusive: the insert usually falls in the same second as both.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // Only the id and title are given, which leaves the other columns to their SQL defaults.
    run(tracks().upsertTrack(CachedTracksCompanion::insert("t1", "Song")));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    auto file = raw();
    SQLite::Statement row(file, "SELECT duration_ms, genres, typeof(cached_at), cached_at "
                                "FROM cached_tracks WHERE id = 't1'");
    ASSERT_TRUE(row.executeStep());
    EXPECT_EQ(row.getColumn(0).getInt64(), 0);
    EXPECT_EQ(row.getColumn(1).getString(), "[]");
    // The type is checked apart from the value, because a time stored as text could still be read
    // back as a number.
    EXPECT_EQ(row.getColumn(2).getString(), "integer");
    EXPECT_GE(row.getColumn(3).getInt64(), before);
    EXPECT_LE(row.getColumn(3).getInt64(), after);
}

TEST_F(MigrationTest, IsPublicAcceptsOnlyZeroAndOne)
{
    open();
    auto file = raw();
    // Each value gets its own id, p0 and p1, so that the primary key cannot be what refuses a row.
    for (int value : {0, 1})
        EXPECT_NO_THROW(file.exec("INSERT INTO playlists (id, name, is_public) VALUES ('p" +
                                  std::to_string(value) + "', 'n', " + std::to_string(value) +
                                  ")"));
    // 'yes' cannot be converted by the column's INTEGER affinity, stays text and so matches
    // neither 0 nor 1. The id 'x' can be reused because no row is expected to be stored.
    for (const char *value : {"2", "-1", "'yes'"}) {
        try {
            file.exec(
                std::string("INSERT INTO playlists (id, name, is_public) VALUES ('x', 'n', ") +
                value + ")");
            ADD_FAILURE() << "is_public " << value << " was accepted";
        } catch (const SQLite::Exception &error) {
            // The extended code tells a failed CHECK from other constraint failures, such as a
            // duplicate key, which share the same primary code.
            EXPECT_EQ(error.getExtendedErrorCode(), SQLITE_CONSTRAINT_CHECK) << value;
        }
    }
}

struct UpgradeCase {
    int version;
    const char *name;

    // Found by GoogleTest through argument-dependent lookup, so a failure shows the case name and
    // not the raw bytes of the struct.
    friend void PrintTo(const UpgradeCase &c, std::ostream *os) { *os << c.name; }
};

// The fixture supplies the database and the parameter supplies the version the file starts from,
// so each test body runs once per older version.
class UpgradeTest : public DatabaseFixture, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    // A file as the given older version left it, holding one track and one
    // listen. Version 2 files were version 1 files upgraded in place.
    void writeOldFile(int version)
    {
        // Creates the file if it is missing. This has to happen before the first DAO call, since
        // the upgrade runs only when the database is opened.
        auto file = raw();
        for (const auto &statement : versionOneSchema)
            file.exec(statement);
        // The columns are added by ALTER as an upgrade would do it, which puts them after
        // cached_at. Declaring them in the CREATE statement would give a layout that upgraded
        // files do not have.
        if (version >= 2) {
            file.exec(R"(ALTER TABLE "cached_tracks" ADD COLUMN "isrc" TEXT)");
            file.exec(R"(ALTER TABLE "cached_tracks" ADD COLUMN "local_file_path" TEXT)");
            file.exec("INSERT INTO cached_tracks (id, title, cached_at, isrc, local_file_path) "
                      "VALUES ('t1', 'Old song', 1000, 'ISRC1', '/music/t1.opus')");
        } else {
            file.exec(
                "INSERT INTO cached_tracks (id, title, cached_at) VALUES ('t1', 'Old song', 1000)");
        }
        // Leaves a listen without a cover_url, a column that neither older version has.
        file.exec("INSERT INTO listening_history (track_id, listened_at) VALUES ('t1', 2000)");
        file.exec("PRAGMA user_version = " + std::to_string(version));
    }
};

TEST_P(UpgradeTest, GainsTheMissingColumnsAndKeepsRows)
{
    const int version = GetParam().version;
    writeOldFile(version);

    // The first DAO call opens the old file and upgrades it before the query runs.
    const auto track = run(tracks().getTrack("t1"));

    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Old song");
    EXPECT_EQ(track->cachedAt, QDateTime::fromSecsSinceEpoch(1000));
    // Columns added to an existing row are NULL and read as nullopt. A version 2 file already had
    // both values, and they must come through the later step unchanged.
    if (version == 1) {
        EXPECT_EQ(track->isrc, std::nullopt);
        EXPECT_EQ(track->localFilePath, std::nullopt);
    } else {
        EXPECT_EQ(track->isrc, "ISRC1");
        EXPECT_EQ(track->localFilePath, "/music/t1.opus");
    }
    {
        // The scope ends the plain connection and its unfinished statement before the DAO writes
        // below.
        auto file = raw();
        EXPECT_EQ(file.execAndGet("PRAGMA user_version").getInt(), 3);
        // The order differs from a new file, where isrc and local_file_path stand before genres:
        // ALTER TABLE can only append. SQL that relies on column positions would fit just one of
        // the two layouts.
        EXPECT_EQ(columnNames(file, "cached_tracks"),
                  (std::vector<std::string>{"id", "title", "artist_id", "artist_name", "album_id",
                                            "album_title", "duration_ms", "cover_url", "stream_url",
                                            "genres", "cached_at", "isrc", "local_file_path"}));
        // cover_url is last here for the same reason, while a new file has it before genres.
        EXPECT_EQ(
            columnNames(file, "listening_history"),
            (std::vector<std::string>{"id", "track_id", "track_title", "artist_name", "genres",
                                      "listened_at", "duration_listened_ms", "cover_url"}));
        SQLite::Statement listen(file, "SELECT track_id, cover_url FROM listening_history");
        ASSERT_TRUE(listen.executeStep());
        EXPECT_EQ(listen.getColumn(0).getString(), "t1");
        // The old listen keeps its row, and the column it never had is NULL.
        EXPECT_TRUE(listen.isColumnNull(1));
    }

    // The upgraded file takes new writes by column name.
    auto update = CachedTracksCompanion::insert("t1", "New title");
    // The path was NULL or /music/t1.opus before, depending on the starting version, so reading
    // the new value back proves the write in both cases.
    update.localFilePath = QStringLiteral("/music/new.opus");
    run(tracks().upsertTrack(update));
    EXPECT_EQ(run(tracks().getTrack("t1"))->localFilePath, "/music/new.opus");
}

// The name function makes the cases show as FromVersion1 and FromVersion2 instead of 0 and 1.
// GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(FromOlderVersions, UpgradeTest,
                         ::testing::Values(UpgradeCase{1, "FromVersion1"},
                                           UpgradeCase{2, "FromVersion2"}),
                         [](const auto &info) { return std::string(info.param.name); });

// An upgrade step that fails half-way is rolled back with its version write,
// so the file is never left with some columns added and the old version.
TEST_F(MigrationTest, FailedUpgradeStepLeavesTheFileAsItWas)
{
    {
        // The block closes this connection before the database opens the same file.
        auto file = raw();
        for (const auto &statement : versionOneSchema)
            file.exec(statement);
        // Another program added one of the two columns already: the second
        // ALTER of the step fails.
        file.exec(R"(ALTER TABLE "cached_tracks" ADD COLUMN "local_file_path" TEXT)");
        // Marks the file as version 1, so the step that adds both columns is still due.
        file.exec("PRAGMA user_version = 1");
    }

    // The error of the failed ALTER reaches the caller of the first statement, because opening and
    // migrating happen inside that call.
    EXPECT_THROW(open(), DatabaseError);

    auto file = raw();
    EXPECT_EQ(file.execAndGet("PRAGMA user_version").getInt(), 1);
    const auto columns = columnNames(file, "cached_tracks");
    // isrc is added before the failing column, so its absence shows that the first ALTER was
    // undone too. SQLite can roll back schema changes like any other write.
    EXPECT_EQ(std::count(columns.begin(), columns.end(), "isrc"), 0);
}

// A failed open is remembered by the connection and reported again for later statements, without
// another try.
TEST_F(MigrationTest, OpenFailurePersistsForTheRun)
{
    // SQLite creates a missing file but not a missing directory, so this path cannot be opened.
    const QString missingDir = dir_.filePath(QStringLiteral("missing"));
    AppDatabase db(DatabaseConnection::forFile(missingDir + QStringLiteral("/test.db")));

    std::string firstError;
    try {
        run(db.trackCacheDao().getTrack("t1"));
        FAIL() << "opening a file in a missing directory succeeded";
    } catch (const DatabaseError &error) {
        // Kept as a string because the error object is gone after the handler, and the later
        // messages are compared with it.
        firstError = error.what();
        EXPECT_EQ(error.code(), SQLITE_CANTOPEN);
    }

    // Even once the file could be created, the connection keeps failing the same way.
    ASSERT_TRUE(QDir().mkpath(missingDir));
    // Two attempts through the other DAO show that the failure belongs to the shared connection
    // and that reporting it does not clear it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            run(db.playlistDao().getAllPlaylists());
            FAIL() << "a statement after the failed open succeeded";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.what(), firstError);
        }
    }
    // The directory exists by now, so a new attempt to open would have created the file.
    EXPECT_FALSE(QFile::exists(missingDir + QStringLiteral("/test.db")));
}

// Asks on the database's own connection, since that is the one whose choice of journal is being
// tested.
std::string journalMode(DatabaseConnection &connection)
{
    return runTask(connection.run([](SQLite::Database &db) {
        return db.execAndGet("PRAGMA journal_mode").getString();
    }));
}

// The sync level is a setting of each connection and is not stored in the file. A plain second
// connection would report its own level, not the one chosen here.
int synchronousLevel(DatabaseConnection &connection)
{
    return runTask(connection.run(
        [](SQLite::Database &db) { return db.execAndGet("PRAGMA synchronous").getInt(); }));
}

// Write-ahead logging lets a second connection read while the first stays open, and closing must
// leave one complete file behind.
TEST_F(MigrationTest, FileRunsOnTheWriteAheadLogAndKeepsItsDataAcrossConnections)
{
    open();
    EXPECT_EQ(journalMode(db().connection()), "wal");
    EXPECT_EQ(synchronousLevel(db().connection()), 1); // NORMAL

    run(tracks().upsertTrack(CachedTracksCompanion::insert("t1", "Kept")));
    // A second connection sees the commit while the first is still open.
    EXPECT_EQ(scalar(R"(SELECT COUNT(*) FROM "cached_tracks")"), 1);

    // Destroys the only connection left, as the one used for the count closed at the end of its
    // statement. The next call to db() then builds a new database over the same path.
    db_.reset();
    // The last connection to close folds the log back into the file.
    EXPECT_FALSE(QFile::exists(path() + "-wal"));
    EXPECT_FALSE(QFile::exists(path() + "-shm"));
    const auto track = run(tracks().getTrack("t1"));
    ASSERT_TRUE(track.has_value());
    EXPECT_EQ(track->title, "Kept");
    // Checked again after reopening because a new connection starts at SQLite's default level and
    // has to be set each time.
    EXPECT_EQ(synchronousLevel(db().connection()), 1);
}

// Another program reading the file at the first open keeps the rollback
// journal, and with it full sync, for this run; the database still works.
TEST_F(MigrationTest, FileBusyAtOpenKeepsTheRollbackJournal)
{
    {
        // The schema is put in place beforehand, so the open below has no tables to create while
        // the reader holds its lock.
        auto file = raw();
        AppDatabase::migration(file);
    }
    auto reader = raw();
    // The transaction begins deferred and takes no lock yet. The SELECT that follows takes the
    // shared lock, which is then held until the end of the test.
    SQLite::Transaction reading(reader);
    EXPECT_EQ(reader.execAndGet(R"(SELECT COUNT(*) FROM "cached_tracks")").getInt(), 0);

    // Switching to the write-ahead log needs the file exclusively, which the reader prevents.
    // Opening must still succeed, and reads can share the file.
    EXPECT_FALSE(run(tracks().getTrack("t1")).has_value());
    EXPECT_EQ(journalMode(db().connection()), "delete");
    EXPECT_EQ(synchronousLevel(db().connection()), 2); // FULL
}

// Tests of other parts keep their data in memory.
TEST(InMemoryDatabase, IsMigratedOnFirstUse)
{
    AppDatabase db(DatabaseConnection::inMemory());
    // The insert would fail if the tables were missing, so its success shows that this first use
    // ran the migration. No playlist row "p" is needed, as the schema declares no foreign keys.
    runTask(db.playlistDao().addTrackToPlaylist("p", "t1"));
    EXPECT_EQ(runTask(db.playlistDao().getTrackCount("p")), 1);
    // userVersion is handed over as the function to run on the connection, which reads the version
    // from the same in-memory database.
    EXPECT_EQ(runTask(db.connection().run(&Migration::userVersion)), AppDatabase::schemaVersion);
}

TEST(DatabaseLocation, IsOrvoMusicInTheDocumentsDirectory)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt returns an empty string when it cannot determine the location, and the comparison below
    // would then say nothing about the real path.
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(defaultDatabasePath(), QDir(documents).filePath(QStringLiteral("Orvo_music.db")));
}

} // namespace
} // namespace orvo::testing
