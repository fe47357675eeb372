#pragma once

#include "core/utils/json_reader.h"
#include "features/tracks/domain/track.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// One of the listener's own Spotify playlists, as listed for import.
struct SpotifyPlaylistSummary {
    QString id;
    QString name;
    // The first image's address; none when "images" is absent, null or empty.
    std::optional<QString> image;
    QString tracksUrl;
    std::optional<QString> owner;

    // Throws JsonTypeError on a value of the wrong type.
    static SpotifyPlaylistSummary fromJson(const JsonReader &playlist);

    friend bool operator==(const SpotifyPlaylistSummary &,
                           const SpotifyPlaylistSummary &) = default;
};

// The name and the importable tracks of one Spotify playlist, in order, each
// id once.
struct SpotifyPlaylistData {
    QString name;
    QList<Track> tracks;
    // Entries left out because they carry no ISRC (local files, mostly).
    int skippedWithoutIsrc = 0;
    // Entries left out because an earlier one had the same track.
    int duplicatesDropped = 0;
};

// The track of one Spotify track object, or nothing when it has no name or
// no ISRC (its id could not be told apart from others). Throws JsonTypeError
// on a value of the wrong type.
std::optional<Track> trackFromSpotify(const JsonReader &track);

// The playlist id of a pasted Spotify link; only letters and digits are
// accepted. Throws SpotifyError.
QString spotifyPlaylistId(const QString &link);

} // namespace orvo
