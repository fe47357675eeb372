#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

class ResultRow;

// One row of playlists.
struct PlaylistRow {
    QString id{};
    QString name{};
    std::optional<QString> description{};
    bool isPublic = false;
    std::optional<QString> coverUrl{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // Reads the current result row by column name.
    static PlaylistRow fromRow(const ResultRow &row);
    // Key-value form: camel-case keys; date-times as epoch milliseconds.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const PlaylistRow &) const = default;
};

size_t qHash(const PlaylistRow &row, size_t seed = 0);

} // namespace orvo
