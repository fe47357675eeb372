#pragma once

namespace SQLite {
class Database;
}

namespace orvo {

// Brings a database file to the current schema, guided by PRAGMA user_version:
// a new file (version 0) gets every table; an older file gets the upgrade
// steps it lacks. Each step and the version it reaches are written in one
// transaction, so an interrupted upgrade leaves the file at the step before.
class Migration {
public:
    static void run(SQLite::Database &db, int schemaVersion);

    static int userVersion(SQLite::Database &db);

private:
    static void onCreate(SQLite::Database &db, int schemaVersion);
    static void upgradeTo(SQLite::Database &db, int version);
};

} // namespace orvo
