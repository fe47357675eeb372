#pragma once

#include "features/tracks/domain/track.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace orvo {

struct PlaylistRow;

// A date string in a playlist record that is not ISO 8601.
class PlaylistDateFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One of the user's playlists with its tracks in playing order. Read from a
// backend record or from the local copy; `tracks` stays empty unless the
// playlist was read with them.
struct Playlist {
    QString id;
    QString name;
    std::optional<QString> description;
    bool isPublic = false;
    std::optional<QString> coverUrl;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<Track> tracks;
    int trackCount = 0;

    // A backend playlist record; snake-case keys are read first, camel case
    // second. A value of the wrong JSON type throws JsonTypeError and a
    // malformed date string PlaylistDateFormatError.
    static Playlist fromPlaylistRow(const QJsonObject &record);
    // A row of the local copy: no cover beyond the stored one, no tracks.
    static Playlist fromLocalRow(const PlaylistRow &row);

    // An omitted argument keeps its field.
    Playlist copyWith(std::optional<QList<Track>> tracks = std::nullopt,
                      std::optional<int> trackCount = std::nullopt) const;

    QJsonObject toJson() const;
    // The short form for logs.
    QString toString() const;

    friend bool operator==(const Playlist &, const Playlist &) = default;

    // Integral seconds since the epoch, an ISO 8601 string, or the current
    // time for anything else (null included).
    static QDateTime _parseDate(const QJsonValue &value);
    // true, the integer 1, "true" in any case, or exactly "1".
    static bool _parseBool(const QJsonValue &value);
};

size_t qHash(const Playlist &playlist, size_t seed = 0) noexcept;

} // namespace orvo
