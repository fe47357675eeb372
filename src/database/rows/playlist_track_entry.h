#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

class ResultRow;

// One row of playlist_tracks.
struct PlaylistTrackEntry {
    QString playlistId{};
    QString trackId{};
    qint64 position = 0;
    QDateTime addedAt{};

    // Reads the current result row by column name.
    static PlaylistTrackEntry fromRow(const ResultRow &row);
    // Key-value form: camel-case keys; date-times as epoch milliseconds.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const PlaylistTrackEntry &) const = default;
};

size_t qHash(const PlaylistTrackEntry &row, size_t seed = 0);

} // namespace orvo
