#pragma once

#include "features/albums/domain/album.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// One catalogue artist, with its albums when they were loaded (Qobuz only).
// Mappings read through JsonReader: a value of the wrong JSON type, or a
// record without an id, throws JsonTypeError.
struct Artist {
    QString id;
    QString name;
    std::optional<QString> imageUrl;
    QStringList genres;
    // No mapping fills these two; they live in the cache.
    std::optional<QString> disambiguation;
    std::optional<QString> country;
    QList<Album> albums;

    // The id gets "qobuz_"; albums come from "albums" "items".
    static Artist fromQobuz(const QJsonObject &json);
    // The id gets "deezer_"; never any albums.
    static Artist fromDeezer(const QJsonObject &json);

    QJsonObject toJson() const;
    // The short form for logs.
    QString toString() const;

    friend bool operator==(const Artist &, const Artist &) = default;
};

size_t qHash(const Artist &artist, size_t seed = 0) noexcept;

} // namespace orvo
