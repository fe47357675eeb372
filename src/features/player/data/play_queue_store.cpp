/*
 * Splits a play queue between two places: the tracks go to a database table as JSON rows, the
 * current index, shuffle order and position to the preferences. Saving tracks deletes the old rows
 * and inserts the new list in one batch. Loading reads both places and turns a row it cannot read
 * into an empty entry instead of dropping it, because the saved index and shuffle order refer to
 * entries by their place.
 */
#include "features/player/data/play_queue_store.h"

#include "core/utils/log_categories.h"
#include "database/app_database.h"
#include "database/result_row.h"
#include "database/rows/queue_item_entry.h"
#include "database/tables.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvo {

namespace {

// Damaged text gives nothing: broken JSON, a value other than an object, an exception from
// fromJson or an empty id.
std::optional<Track> trackFromData(const QString &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (!document.isObject())
        return std::nullopt;
    try {
        Track track = Track::fromJson(document.object());
        if (track.id.isEmpty())
            return std::nullopt;
        return track;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// A missing key gives nothing, which stands for shuffle off, while "[]" gives an empty order with
// shuffle on. One element that is not a number discards the whole order.
std::optional<QList<int>> shuffleOrderFrom(const QVariant &stored)
{
    if (!stored.isValid())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QList<int> order;
    for (const QJsonValue &value : document.array()) {
        if (!value.isDouble())
            return std::nullopt;
        // A fraction becomes -1 and keeps its place: [1, 2.5, 0] gives 1, -1, 0.
        // PlayerService::restoreQueue leaves negative indices out.
        order.append(value.toInt(-1));
    }
    return order;
}

SqlStatement removeAll()
{
    return SqlStatement::remove(tables::queueItems, {}, {});
}

// Outside the coroutine: GCC 12 mishandles braced temporaries in coroutine bodies.
std::vector<SqlStatement> replacementOf(const QList<Track> &tracks)
{
    std::vector<SqlStatement> statements;
    // The deletion comes first, so an empty list leaves the table empty.
    statements.push_back(removeAll());
    for (int position = 0; position < tracks.size(); ++position) {
        Track track = tracks.at(position);
        // Cleared on a copy, so the caller's list keeps its addresses.
        track.streamUrl.reset();
        const QString data =
            QString::fromUtf8(QJsonDocument(track.toJson()).toJson(QJsonDocument::Compact));
        statements.push_back(SqlStatement::insert(
            tables::queueItems, {{"track_id", sql::toSqlValue("track_id", track.id)},
                                 {"track_data", sql::toSqlValue("track_data", data)},
                                 {"position", sql::toSqlValue("position", qint64(position))}}));
    }
    return statements;
}

// The track data of every row in queue order; nothing for a row that cannot be read.
QCoro::Task<QList<std::optional<QString>>> readTrackData(DatabaseConnection &connection)
{
    return connection.run([](SQLite::Database &db) {
        const SqlStatement statement =
            SqlStatement::select(tables::queueItems, {}, {}, R"("position", "id")");
        SQLite::Statement query = DatabaseConnection::prepare(db, statement);
        QList<std::optional<QString>> data;
        while (query.executeStep()) {
            try {
                data.append(QueueItemEntry::fromRow(ResultRow(query)).trackData);
            } catch (const std::exception &) {
                // The gap holds the row's place: with rows A, unreadable, C, a saved index of 2
                // still means C.
                data.append(std::nullopt);
            }
        }
        return data;
    });
}

} // namespace

PlayQueueStore::PlayQueueStore(std::shared_ptr<AppDatabase> database,
                               std::shared_ptr<QSettings> preferences)
    : database_(std::move(database)), preferences_(std::move(preferences))
{
}

QCoro::Task<> PlayQueueStore::saveTracks(QList<Track> tracks)
{
    // The coroutine's own share keeps the database alive while it is suspended, even if the store
    // is destroyed meanwhile.
    const std::shared_ptr<AppDatabase> database = database_;
    std::vector<SqlStatement> statements = replacementOf(tracks);
    co_await database->connection().batch(std::move(statements));
}

void PlayQueueStore::saveCursor(int currentIndex, const std::optional<QList<int>> &shuffleOrder)
{
    preferences_->setValue(kCurrentIndexKey, currentIndex);
    if (shuffleOrder) {
        QJsonArray order;
        for (int index : *shuffleOrder)
            order.append(index);
        preferences_->setValue(kShuffleOrderKey, QString::fromUtf8(QJsonDocument(order).toJson(
                                                     QJsonDocument::Compact)));
    } else {
        // A leftover order would make the next load report shuffle as on.
        preferences_->remove(kShuffleOrderKey);
    }
}

void PlayQueueStore::savePosition(std::chrono::milliseconds position)
{
    preferences_->setValue(kPositionKey, qint64(position.count()));
}

QCoro::Task<SavedQueue> PlayQueueStore::load()
{
    const std::shared_ptr<AppDatabase> database = database_;
    const QList<std::optional<QString>> rows = co_await readTrackData(database->connection());
    SavedQueue saved;
    for (const std::optional<QString> &data : rows) {
        std::optional<Track> track = data ? trackFromData(*data) : std::nullopt;
        if (!track)
            qCWarning(playbackLog).noquote() << "[PlayQueueStore] Skipped an unreadable queue row";
        saved.tracks.append(std::move(track));
    }
    bool ok = false;
    const int index = preferences_->value(kCurrentIndexKey).toInt(&ok);
    // A missing value or one that is not a number gives -1, meaning no current item.
    saved.currentIndex = ok ? index : -1;
    saved.shuffleOrder = shuffleOrderFrom(preferences_->value(kShuffleOrderKey));
    const qint64 position = preferences_->value(kPositionKey).toLongLong(&ok);
    saved.position = std::chrono::milliseconds(ok && position > 0 ? position : 0);
    co_return saved;
}

QCoro::Task<> PlayQueueStore::clear()
{
    const std::shared_ptr<AppDatabase> database = database_;
    // The preferences go before the first await. If the deletion then fails, the rows that remain
    // load with index -1, no shuffle order and position 0.
    preferences_->remove(kCurrentIndexKey);
    preferences_->remove(kShuffleOrderKey);
    preferences_->remove(kPositionKey);
    SqlStatement statement = removeAll();
    co_await database->connection().execute(std::move(statement));
}

} // namespace orvo
