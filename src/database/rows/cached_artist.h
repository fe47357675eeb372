#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvo {

class ResultRow;

// One row of cached_artists.
struct CachedArtist {
    QString id{};
    QString name{};
    std::optional<QString> imageUrl{};
    QString genres{};
    std::optional<QString> disambiguation{};
    std::optional<QString> country{};
    QDateTime cachedAt{};

    // Reads the current result row by column name.
    static CachedArtist fromRow(const ResultRow &row);
    // Key-value form: camel-case keys; date-times as epoch milliseconds.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const CachedArtist &) const = default;
};

size_t qHash(const CachedArtist &row, size_t seed = 0);

} // namespace orvo
