/*
 * Turns catalogue rows into flat JSON objects. The track and album builders look up the related
 * rows through the catalogue and put the album's source before the number, so a track and its
 * album share one prefix.
 */
#include "unified_shapes.h"

#include "cover_art.h"

using nlohmann::json;

namespace orvo::standin::unified {

std::string programTrackId(const Catalogue &catalogue, const CatalogueTrack &track)
{
    return catalogue.albumOf(track).source + "_" + std::to_string(track.id);
}

json track(const Catalogue &catalogue, const CatalogueTrack &track, const std::string &origin)
{
    const auto &album = catalogue.albumOf(track);
    const auto &artist = catalogue.artistOf(track);
    // Track 42 on album 7 from "deezer" gets id "deezer_42" and album_id "deezer_7", but artist_id
    // stays a bare number. A length of 215 seconds becomes 215000.
    return {{"id", programTrackId(catalogue, track)},
            {"title", track.title},
            {"artist_name", artist.name},
            {"artist_id", std::to_string(artist.id)},
            {"album_title", album.title},
            {"album_id", album.source + "_" + std::to_string(album.id)},
            {"duration_ms", track.durationSec * 1000},
            {"cover_url", CoverArt::url(origin, "album", album.id, 500)},
            {"isrc", track.isrc}};
}

json album(const Catalogue &catalogue, const CatalogueAlbum &album, const std::string &origin)
{
    // artistIndex is a position in artists(), not an artist id, and must be valid there.
    const auto &artist = catalogue.artists()[static_cast<size_t>(album.artistIndex)];
    return {{"id", album.source + "_" + std::to_string(album.id)},
            {"title", album.title},
            {"artist_name", artist.name},
            {"artist_id", std::to_string(artist.id)},
            {"cover_url", CoverArt::url(origin, "album", album.id, 500)},
            {"release_date", album.releaseDate},
            {"track_count", album.trackIndexes.size()}};
}

// No album is at hand to give a source, so the prefix is fixed.
json artist(const CatalogueArtist &artist, const std::string &origin)
{
    return {{"id", "qobuz_" + std::to_string(artist.id)},
            {"name", artist.name},
            {"cover_url", CoverArt::url(origin, "artist", artist.id, 500)}};
}

} // namespace orvo::standin::unified
