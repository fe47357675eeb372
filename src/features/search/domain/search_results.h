#pragma once

#include "features/albums/domain/album.h"
#include "features/artists/domain/artist.h"
#include "features/playlists/domain/playlist.h"
#include "features/tracks/domain/track.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvo {

// What one search shows, and how many items of each catalogue kind it found.
// There is no playlist total. Default-constructed, it is the empty result.
struct SearchResults {
    QList<Track> tracks;
    QList<Album> albums;
    QList<Artist> artists;
    QList<Playlist> playlists;
    qint64 totalTracks = 0;
    qint64 totalAlbums = 0;
    qint64 totalArtists = 0;

    // True when all four lists are empty.
    bool isEmpty() const;

    // Playlists are not written.
    QJsonObject toJson() const;
    // The short form for logs: shown/total per catalogue kind.
    QString toString() const;

    // Playlists take no part: two results that differ only there are equal.
    friend bool operator==(const SearchResults &a, const SearchResults &b)
    {
        return a.totalTracks == b.totalTracks && a.totalAlbums == b.totalAlbums &&
               a.totalArtists == b.totalArtists && a.tracks == b.tracks && a.albums == b.albums &&
               a.artists == b.artists;
    }
};

size_t qHash(const SearchResults &results, size_t seed = 0) noexcept;

} // namespace orvo
