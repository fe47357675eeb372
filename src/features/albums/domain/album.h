#pragma once

#include "features/tracks/domain/track.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// One catalogue album, with its tracks in album order when they are known.
// Built from relayed Qobuz and Deezer records, unified search hits and rows
// of the local cache. Mappings read through JsonReader: a value of the wrong
// JSON type, or a record without an id, throws JsonTypeError.
struct Album {
    QString id;
    QString title;
    std::optional<QString> artistId;
    std::optional<QString> artistName;
    std::optional<QString> coverUrl;
    std::optional<QString> releaseDate;
    qint64 trackCount = 0;
    QStringList genres;
    QList<Track> tracks;

    // The id gets "qobuz_"; tracks come from "tracks" "items".
    static Album fromQobuz(const QJsonObject &json);
    // The album and artist ids get "deezer_"; tracks come from "tracks" "data".
    static Album fromDeezer(const QJsonObject &json);

    QJsonObject toJson() const;
    // The short form for logs.
    QString toString() const;

    friend bool operator==(const Album &, const Album &) = default;
};

size_t qHash(const Album &album, size_t seed = 0) noexcept;

} // namespace orvo
