#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

class ResultRow;

// One row of listening_history.
struct ListeningHistoryData {
    qint64 id = 0;
    QString trackId{};
    std::optional<QString> trackTitle{};
    std::optional<QString> artistName{};
    std::optional<QString> coverUrl{};
    QString genres{};
    QDateTime listenedAt{};
    qint64 durationListenedMs = 0;

    // Reads the current result row by column name.
    static ListeningHistoryData fromRow(const ResultRow &row);
    // Key-value form: camel-case keys; date-times as epoch milliseconds.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const ListeningHistoryData &) const = default;
};

size_t qHash(const ListeningHistoryData &row, size_t seed = 0);

} // namespace orvo
