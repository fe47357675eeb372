#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

class ResultRow;

// One row of cached_tracks.
struct CachedTrack {
    QString id{};
    QString title{};
    std::optional<QString> artistId{};
    std::optional<QString> artistName{};
    std::optional<QString> albumId{};
    std::optional<QString> albumTitle{};
    qint64 durationMs = 0;
    std::optional<QString> coverUrl{};
    std::optional<QString> streamUrl{};
    std::optional<QString> isrc{};
    std::optional<QString> localFilePath{};
    QString genres{};
    QDateTime cachedAt{};

    // Reads the current result row by column name.
    static CachedTrack fromRow(const ResultRow &row);
    // Key-value form: camel-case keys; date-times as epoch milliseconds.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const CachedTrack &) const = default;
};

size_t qHash(const CachedTrack &row, size_t seed = 0);

} // namespace orvo

// Every member moves as plain memory: a long read's list then grows by
// reallocation instead of moving each row one by one.
Q_DECLARE_TYPEINFO(orvo::CachedTrack, Q_RELOCATABLE_TYPE);
