#include "database/database_connection.h"

#include "core/utils/log_categories.h"
#include "database/database_error.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>

#include <sqlite3.h>

#include <unordered_map>

namespace orvo {

namespace {

// With the write-ahead log a commit appends to the log and, at NORMAL, does
// not wait for the disk; a power cut can then undo the last commits, never
// damage the file. NORMAL stays off where the log could not be had (another
// program holding the file at the first switch, a file system without shared
// memory): with the rollback journal it would put the file itself at risk.
void useWriteAheadLog(SQLite::Database &db)
{
    try {
        if (db.execAndGet("PRAGMA journal_mode = WAL").getString() == "wal")
            db.exec("PRAGMA synchronous = NORMAL");
    } catch (const SQLite::Exception &error) {
        qCWarning(databaseLog).noquote()
            << "[AppDatabase] Keeping the rollback journal:" << error.what();
    }
}

// Binds the arguments of one statement of a batch without copying texts
// twice (to a std::string, then into SQLite): each is encoded into its own
// buffer, which outlives the statement's run and keeps its capacity for the
// next row.
void bindInPlace(SQLite::Statement &query, const std::vector<SqlValue> &arguments,
                 std::vector<std::string> &buffers, QStringEncoder &utf8)
{
    if (buffers.size() < arguments.size())
        buffers.resize(arguments.size());
    for (int i = 0; i < int(arguments.size()); ++i) {
        const SqlValue &argument = arguments[std::size_t(i)];
        if (const auto *integer = std::get_if<qint64>(&argument)) {
            query.bind(i + 1, int64_t(*integer));
        } else if (const auto *text = std::get_if<QString>(&argument)) {
            std::string &buffer = buffers[std::size_t(i)];
            // UTF-8 takes at most three bytes per UTF-16 unit.
            buffer.resize(std::size_t(text->size()) * 3);
            const char *end = utf8.appendToBuffer(buffer.data(), *text);
            buffer.resize(std::size_t(end - buffer.data()));
            query.bindNoCopy(i + 1, buffer);
        } else {
            query.bind(i + 1);
        }
    }
}

} // namespace

DatabaseConnection::DatabaseConnection(PathResolver resolvePath)
    : resolvePath_(std::move(resolvePath))
{
}

DatabaseConnection::~DatabaseConnection() = default;

std::shared_ptr<DatabaseConnection> DatabaseConnection::forFile(const QString &path)
{
    return std::make_shared<DatabaseConnection>([path] { return path; });
}

std::shared_ptr<DatabaseConnection> DatabaseConnection::inMemory()
{
    return forFile(QStringLiteral(":memory:"));
}

SQLite::Database &DatabaseConnection::database()
{
    if (database_)
        return *database_;
    if (failure_)
        throw DatabaseError(failure_->message, failure_->code, failure_->extendedCode);
    try {
        const QString path = resolvePath_();
        // Only the worker thread ever touches the handle, so SQLite's own
        // per-call locking is pure cost (it showed on every column read).
        auto database = std::make_unique<SQLite::Database>(
            path.toStdString(),
            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
        useWriteAheadLog(*database);
        if (setup_)
            setup_(*database);
        database_ = std::move(database);
        return *database_;
    } catch (const SQLite::Exception &error) {
        failure_ = Failure{error.what(), error.getErrorCode(), error.getExtendedErrorCode()};
    } catch (const DatabaseError &error) {
        failure_ = Failure{error.what(), error.code(), error.extendedCode()};
    } catch (const std::exception &error) {
        failure_ = Failure{error.what(), SQLITE_ERROR, SQLITE_ERROR};
    }
    throw DatabaseError(failure_->message, failure_->code, failure_->extendedCode);
}

void DatabaseConnection::rethrowAsDatabaseError(const SQLite::Exception &error)
{
    throw DatabaseError(error.what(), error.getErrorCode(), error.getExtendedErrorCode());
}

void DatabaseConnection::bindArguments(SQLite::Statement &query,
                                       const std::vector<SqlValue> &arguments)
{
    for (int i = 0; i < int(arguments.size()); ++i) {
        const SqlValue &argument = arguments[std::size_t(i)];
        if (const auto *integer = std::get_if<qint64>(&argument))
            query.bind(i + 1, int64_t(*integer));
        else if (const auto *text = std::get_if<QString>(&argument))
            query.bind(i + 1, text->toStdString());
        else
            query.bind(i + 1);
    }
}

SQLite::Statement DatabaseConnection::prepare(SQLite::Database &db, const SqlStatement &statement)
{
    SQLite::Statement query(db, statement.sql);
    bindArguments(query, statement.arguments);
    return query;
}

QCoro::Task<std::optional<qint64>> DatabaseConnection::selectAggregate(SqlStatement statement)
{
    return run([statement = std::move(statement)](SQLite::Database &db) -> std::optional<qint64> {
        SQLite::Statement query = prepare(db, statement);
        if (!query.executeStep() || query.isColumnNull(0))
            return std::nullopt;
        return query.getColumn(0).getInt64();
    });
}

QCoro::Task<QStringList> DatabaseConnection::selectTexts(SqlStatement statement)
{
    return run([statement = std::move(statement)](SQLite::Database &db) {
        SQLite::Statement query = prepare(db, statement);
        QStringList texts;
        while (query.executeStep()) {
            const SQLite::Column column = query.getColumn(0);
            texts.append(QString::fromUtf8(column.getText(), column.getBytes()));
        }
        return texts;
    });
}

QCoro::Task<int> DatabaseConnection::execute(SqlStatement statement)
{
    return run([statement = std::move(statement)](SQLite::Database &db) {
        if (statement.isNoOp())
            return 0;
        SQLite::Statement query = prepare(db, statement);
        return query.exec();
    });
}

QCoro::Task<> DatabaseConnection::batch(std::vector<SqlStatement> statements)
{
    return run([statements = std::move(statements)](SQLite::Database &db) {
        SQLite::Transaction transaction(db);
        {
            // A batch often repeats one statement text with other values
            // (thousands of rows): prepare each text once.
            std::unordered_map<std::string, SQLite::Statement> prepared;
            std::vector<std::string> buffers;
            QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
            for (const SqlStatement &statement : statements) {
                if (statement.isNoOp())
                    continue;
                auto it = prepared.find(statement.sql);
                if (it == prepared.end())
                    it = prepared.try_emplace(statement.sql, db, statement.sql).first;
                SQLite::Statement &query = it->second;
                query.reset();
                query.clearBindings();
                bindInPlace(query, statement.arguments, buffers, utf8);
                query.exec();
            }
        }
        transaction.commit();
    });
}

QString defaultDatabasePath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw DatabaseError("No documents directory to keep the database in", SQLITE_CANTOPEN,
                            SQLITE_CANTOPEN);
    return QDir(documents).filePath(QStringLiteral("Orvo_music.db"));
}

std::shared_ptr<DatabaseConnection> openConnection()
{
    return std::make_shared<DatabaseConnection>([] {
        const QString path = defaultDatabasePath();
        // The folder normally exists; create it where the platform left it out.
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    });
}

} // namespace orvo
