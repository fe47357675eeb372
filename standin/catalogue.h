#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvo::standin {

enum class LyricsKind { synced, plainOnly, instrumental, none };

struct CatalogueArtist {
    // The Qobuz artist number.
    int id = 0;
    // Deezer numbers its artists on its own, as the real services do, so an
    // artist number sent to the wrong relay finds nothing (or someone else).
    int deezerId = 0;
    std::string name;
    std::string genre;
    // Some Qobuz artist answers carry their picture as a URL string, others as
    // an image object; the demo serves both forms.
    bool pictureAsString = false;
    std::vector<int> albumIndexes;
};

struct CatalogueAlbum {
    int id = 0;
    std::string title;
    int artistIndex = 0;
    std::string releaseDate;
    std::string label;
    std::string upc;
    // The source under whose prefix search presents the album and its tracks.
    std::string source;
    // Demo edge cases: a Qobuz answer without "tracks_count", and an album
    // that search lists but the Deezer relay does not know.
    bool withoutTrackCount = false;
    bool unknownToDeezerRelay = false;
    std::vector<int> trackIndexes;
};

struct CatalogueTrack {
    int index = 0;
    int id = 0;
    std::string title;
    int albumIndex = 0;
    int artistIndex = 0;
    int trackNumber = 0;
    int durationSec = 0;
    std::string isrc;
    LyricsKind lyrics = LyricsKind::synced;
};

// A catalogue playlist of one source, for the link import.
struct CataloguePlaylist {
    long long id = 0;
    std::string source;
    std::string name;
    std::string description;
    std::vector<int> trackIndexes;
};

// The built-in demo catalogue. Track, album and playlist ids are plain
// numbers shared by both sources, so such an id without prefix resolves
// through either relay; artists have a number per source.
class Catalogue {
public:
    Catalogue();

    const std::vector<CatalogueArtist> &artists() const { return artists_; }
    const std::vector<CatalogueAlbum> &albums() const { return albums_; }
    const std::vector<CatalogueTrack> &tracks() const { return tracks_; }
    const std::vector<CataloguePlaylist> &playlists() const { return playlists_; }

    const CatalogueArtist &artistOf(const CatalogueTrack &track) const;
    const CatalogueAlbum &albumOf(const CatalogueTrack &track) const;

    const CatalogueTrack *trackById(const std::string &id) const;
    const CatalogueAlbum *albumById(const std::string &id) const;
    const CatalogueArtist *artistById(const std::string &id) const;
    const CatalogueArtist *artistByDeezerId(const std::string &id) const;
    const CataloguePlaylist *playlistById(const std::string &source, const std::string &id) const;
    const CatalogueTrack *trackByIsrc(const std::string &isrc) const;
    // A stream id: "qobuz_N", "deezer_N", a bare "N" or "spotify_<ISRC>".
    const CatalogueTrack *trackByProgramId(const std::string &programId) const;

    // A deterministic mix over every album, used when nothing better is known.
    std::vector<int> interleavedTrackIndexes() const;

private:
    std::vector<CatalogueArtist> artists_;
    std::vector<CatalogueAlbum> albums_;
    std::vector<CatalogueTrack> tracks_;
    std::vector<CataloguePlaylist> playlists_;
};

} // namespace orvo::standin
