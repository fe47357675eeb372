#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

struct CachedTrack;

// One playable catalogue track, built from the backend's JSON, a relayed
// Qobuz or Deezer record, or a row of the local track cache. A changed track
// is a copy with a field replaced. Every mapping reads through JsonReader: a
// value of the wrong JSON type throws JsonTypeError, a missing key takes the
// field's default.
struct Track {
    QString id;
    QString title;
    QString artistId;
    QString artistName;
    std::optional<QString> albumId;
    std::optional<QString> albumTitle;
    qint64 durationMs = 0;
    std::optional<QString> coverUrl;
    std::optional<QString> streamUrl;
    std::optional<QString> isrc;
    std::optional<QString> localFilePath;
    QStringList genres;

    static Track fromJson(const QJsonObject &json);
    // Ids get the "qobuz_" prefix (the artist id does not). A record without
    // an id throws JsonTypeError: a bare prefix would make every such record
    // the same cached track.
    static Track fromQobuz(const QJsonObject &json);
    // The track and artist ids get the "deezer_" prefix (a bare artist
    // number would be looked up on the Qobuz relay); the album id does not.
    // A record without an id throws JsonTypeError, as for Qobuz.
    static Track fromDeezer(const QJsonObject &json);
    // The key-value form of a cached-tracks row (camel-case keys; snake case
    // is accepted first).
    static Track fromCachedTrack(const QJsonObject &row);
    // The same mapping straight from a row read out of the local copy,
    // without the key-value detour (it dominated reading long playlists).
    static Track fromLocalRow(const CachedTrack &row);

    QJsonObject toJson() const;
    // The short form for logs.
    QString toString() const;

    friend bool operator==(const Track &, const Track &) = default;
};

size_t qHash(const Track &track, size_t seed = 0) noexcept;

// Gives each artist, album and cover text repeated along `tracks` one copy
// that all its tracks share: a library repeats them album by album, and a
// long playlist read from the local copy holds each of them thousands of
// times otherwise.
void shareRepeatedTexts(QList<Track> &tracks);

// The artist id of a Deezer track or album record: "deezer_" + the number of
// its "artist" object, empty when there is none.
QString deezerArtistId(const QJsonObject &record);

} // namespace orvo
