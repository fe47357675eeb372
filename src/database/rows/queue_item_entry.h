#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

class ResultRow;

// One row of queue_items.
struct QueueItemEntry {
    qint64 id = 0;
    QString trackId{};
    QString trackData{};
    qint64 position = 0;

    // Reads the current result row by column name.
    static QueueItemEntry fromRow(const ResultRow &row);
    // Key-value form: camel-case keys; date-times as epoch milliseconds.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const QueueItemEntry &) const = default;
};

size_t qHash(const QueueItemEntry &row, size_t seed = 0);

} // namespace orvo
