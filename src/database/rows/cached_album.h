#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

class ResultRow;

// One row of cached_albums.
struct CachedAlbum {
    QString id{};
    QString title{};
    std::optional<QString> artistId{};
    std::optional<QString> artistName{};
    std::optional<QString> coverUrl{};
    std::optional<QString> releaseDate{};
    qint64 trackCount = 0;
    QString genres{};
    QDateTime cachedAt{};

    // Reads the current result row by column name.
    static CachedAlbum fromRow(const ResultRow &row);
    // Key-value form: camel-case keys; date-times as epoch milliseconds.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const CachedAlbum &) const = default;
};

size_t qHash(const CachedAlbum &row, size_t seed = 0);

} // namespace orvo
