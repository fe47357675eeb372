#pragma once

#include "core/async/async.h"
#include "database/result_row.h"
#include "database/sql_statement.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <SQLiteCpp/SQLiteCpp.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace orvo {

// A connection to one SQLite file that opens itself on its first statement,
// on its own background thread. Every statement runs on that thread, one at a
// time, in arrival order; callers co_await the results. A failure to open or
// to set up the file is kept: that statement and every later one fail with
// the same error for the life of the connection.
class DatabaseConnection {
public:
    // Gives the file to open; runs on the worker at the first statement and
    // may throw (no place for the file).
    using PathResolver = std::function<QString()>;
    // Brings a freshly opened file to the expected schema (the migration).
    using Setup = std::function<void(SQLite::Database &)>;

    explicit DatabaseConnection(PathResolver resolvePath);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    static std::shared_ptr<DatabaseConnection> forFile(const QString &path);
    static std::shared_ptr<DatabaseConnection> inMemory();

    // Must be set before the first statement.
    void setSetup(Setup setup) { setup_ = std::move(setup); }

    // Runs fn(SQLite::Database &) on the worker; SQLite errors arrive as
    // DatabaseError.
    template <typename F, typename R = std::invoke_result_t<F, SQLite::Database &>>
    QCoro::Task<R> run(F fn)
    {
        return worker_.run([this, fn = std::move(fn)]() mutable -> R {
            return translateErrors([&]() -> R { return fn(database()); });
        });
    }

    // Select giving every row, read as Row::fromRow (under a table-name
    // prefix when the columns come out of a join).
    template <typename Row>
    QCoro::Task<QList<Row>> select(SqlStatement statement, std::string prefix = {})
    {
        return run(
            [statement = std::move(statement), prefix = std::move(prefix)](SQLite::Database &db) {
                SQLite::Statement query = prepare(db, statement);
                const ColumnIndex columns(query, prefix, true);
                QList<Row> rows;
                while (query.executeStep())
                    rows.append(Row::fromRow(ResultRow(columns)));
                return rows;
            });
    }

    // Select expecting at most one row.
    template <typename Row> QCoro::Task<std::optional<Row>> selectSingle(SqlStatement statement)
    {
        return run([statement = std::move(statement)](SQLite::Database &db) -> std::optional<Row> {
            SQLite::Statement query = prepare(db, statement);
            if (!query.executeStep())
                return std::nullopt;
            return Row::fromRow(ResultRow(query));
        });
    }

    // Select of one aggregate; nothing when it is NULL.
    QCoro::Task<std::optional<qint64>> selectAggregate(SqlStatement statement);
    // The first column of every row, as text.
    QCoro::Task<QStringList> selectTexts(SqlStatement statement);
    // Runs one statement; gives the number of rows it changed.
    QCoro::Task<int> execute(SqlStatement statement);
    // Runs the statements in one transaction: all of them or none.
    QCoro::Task<> batch(std::vector<SqlStatement> statements);

    // Prepares the statement and binds its arguments.
    static SQLite::Statement prepare(SQLite::Database &db, const SqlStatement &statement);
    static void bindArguments(SQLite::Statement &query, const std::vector<SqlValue> &arguments);

private:
    SQLite::Database &database();

    template <typename F> static auto translateErrors(F &&fn) -> decltype(fn())
    {
        try {
            return fn();
        } catch (const SQLite::Exception &error) {
            rethrowAsDatabaseError(error);
        }
    }
    [[noreturn]] static void rethrowAsDatabaseError(const SQLite::Exception &error);

    PathResolver resolvePath_;
    Setup setup_;
    // Touched only on the worker thread.
    std::unique_ptr<SQLite::Database> database_;
    struct Failure {
        std::string message;
        int code;
        int extendedCode;
    };
    std::optional<Failure> failure_;
    // Last member: destroyed first, so queued work finishes while the rest lives.
    SerialWorker worker_;
};

// The program's database file, "Orvo_music.db" in the user's documents
// directory; throws when the platform has no documents directory.
QString defaultDatabasePath();

// The connection of the program's database file.
std::shared_ptr<DatabaseConnection> openConnection();

} // namespace orvo
