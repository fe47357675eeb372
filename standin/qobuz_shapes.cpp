/*
 * Builds the JSON bodies of a Qobuz-style API from the demo catalogue. Each function reads its
 * arguments and returns a new object, with no state kept between calls. track() and album() can
 * embed each other, and their boolean flags keep that from recursing: an embedded album comes
 * without tracks, and album tracks come without their album. Catalogue entries refer to one
 * another by index into the catalogue's lists, while the output carries their ids.
 */
#include "qobuz_shapes.h"

#include "cover_art.h"

using nlohmann::json;

namespace orvo::standin::qobuz {

namespace {

// Used for albums; artist() builds its own set, which has a medium size in place of the thumbnail.
json image(const std::string &origin, const std::string &kind, int id)
{
    return {{"small", CoverArt::url(origin, kind, id, 230)},
            {"thumbnail", CoverArt::url(origin, kind, id, 50)},
            {"large", CoverArt::url(origin, kind, id, 600)}};
}

json artistSummary(const CatalogueArtist &artist)
{
    return {{"id", artist.id}, {"name", artist.name}, {"albums_count", artist.albumIndexes.size()}};
}

// Summed from the tracks on each call, so it cannot drift from the durations listed for them. An
// album without tracks gives 0.
int albumDuration(const Catalogue &catalogue, const CatalogueAlbum &album)
{
    int total = 0;
    for (int index : album.trackIndexes)
        total += catalogue.tracks()[static_cast<size_t>(index)].durationSec;
    return total;
}

} // namespace

json track(const Catalogue &catalogue, const CatalogueTrack &track, const std::string &origin,
           bool withAlbum)
{
    const auto &artist = catalogue.artistOf(track);
    json out = {{"id", track.id},
                {"title", track.title},
                {"version", nullptr},
                {"duration", track.durationSec},
                {"track_number", track.trackNumber},
                {"media_number", 1},
                {"isrc", track.isrc},
                {"performer", {{"id", artist.id}, {"name", artist.name}}},
                {"composer", {{"id", artist.id}, {"name", artist.name}}},
                {"performers", artist.name + ", MainArtist"},
                {"copyright", "2025 Orvo demo catalogue"},
                {"maximum_bit_depth", 16},
                {"maximum_sampling_rate", 48},
                {"streamable", true},
                {"parental_warning", false}};
    // Passing false is what ends the recursion: with true, the album would list its tracks again
    // inside this track.
    if (withAlbum)
        out["album"] = album(catalogue, catalogue.albumOf(track), origin, false);
    return out;
}

json album(const Catalogue &catalogue, const CatalogueAlbum &album, const std::string &origin,
           bool withTracks)
{
    const auto &artist = catalogue.artists()[static_cast<size_t>(album.artistIndex)];
    // The same number goes out in two types: album 12 has the id "12" as a string and the qobuz_id
    // 12 as a number.
    json out = {{"id", std::to_string(album.id)},
                {"qobuz_id", album.id},
                {"title", album.title},
                {"artist", artistSummary(artist)},
                {"image", image(origin, "album", album.id)},
                {"release_date_original", album.releaseDate},
                {"release_date_stream", album.releaseDate},
                {"media_count", 1},
                {"duration", albumDuration(catalogue, album)},
                {"genre", {{"name", artist.genre}}},
                {"label", {{"name", album.label}}},
                {"upc", album.upc},
                {"streamable", true}};
    // For albums flagged this way the key is absent altogether, not null or zero, so a reader has
    // to cope with it missing.
    if (!album.withoutTrackCount)
        out["tracks_count"] = album.trackIndexes.size();
    if (withTracks) {
        // Like the real service, album track items do not repeat their album.
        json items = json::array();
        for (int index : album.trackIndexes)
            items.push_back(
                track(catalogue, catalogue.tracks()[static_cast<size_t>(index)], origin, false));
        // There is no paging here: items holds every track of the album, and total is its size,
        // whatever the fixed limit of 50 says.
        out["tracks"] = {{"offset", 0}, {"limit", 50}, {"total", items.size()}, {"items", items}};
    }
    return out;
}

json artist(const Catalogue &catalogue, const CatalogueArtist &artist, const std::string &origin,
            bool withAlbums, int limit, int offset)
{
    json out = {{"id", artist.id},
                {"name", artist.name},
                {"albums_count", artist.albumIndexes.size()},
                {"slug", nullptr}};
    // Artists come in two shapes. One has a null image and a single address in picture; the other
    // has an image object with three sizes and no picture key.
    if (artist.pictureAsString) {
        out["image"] = nullptr;
        out["picture"] = CoverArt::url(origin, "artist", artist.id, 600);
    } else {
        out["image"] = {{"small", CoverArt::url(origin, "artist", artist.id, 230)},
                        {"medium", CoverArt::url(origin, "artist", artist.id, 300)},
                        {"large", CoverArt::url(origin, "artist", artist.id, 600)}};
    }
    if (withAlbums) {
        json items = json::array();
        const int total = static_cast<int>(artist.albumIndexes.size());
        // Stops at the end of the page or of the list, whichever comes first: 5 albums with offset
        // 2 and limit 2 give entries 2 and 3. An offset past the end gives no items but still the
        // true total. The offset must not be negative, because i is used as an index.
        for (int i = offset; i < total && i < offset + limit; ++i)
            items.push_back(qobuz::album(catalogue,
                                         catalogue.albums()[static_cast<size_t>(
                                             artist.albumIndexes[static_cast<size_t>(i)])],
                                         origin, false));
        out["albums"] = {{"offset", offset}, {"limit", limit}, {"total", total}, {"items", items}};
    }
    return out;
}

json playlist(const Catalogue &catalogue, const CataloguePlaylist &playlist,
              const std::string &origin, bool withTracks)
{
    // Computed from the tracks even when withTracks is false, so the short form still shows the
    // full length.
    int duration = 0;
    for (int index : playlist.trackIndexes)
        duration += catalogue.tracks()[static_cast<size_t>(index)].durationSec;
    json out = {{"id", playlist.id},
                {"name", playlist.name},
                {"description", playlist.description},
                {"tracks_count", playlist.trackIndexes.size()},
                {"duration", duration},
                {"is_public", true},
                {"owner", {{"id", 1}, {"name", "Orvo Editors"}}}};
    if (withTracks) {
        json items = json::array();
        for (int index : playlist.trackIndexes)
            items.push_back(
                track(catalogue, catalogue.tracks()[static_cast<size_t>(index)], origin, true));
        // As with albums, every track is returned at once and the limit is a fixed figure.
        out["tracks"] = {{"offset", 0}, {"limit", 500}, {"total", items.size()}, {"items", items}};
    }
    return out;
}

// Builds the body only: code is repeated inside the JSON, and nothing here sets the HTTP status.
json error(int code, const std::string &message)
{
    return {{"status", "error"}, {"code", code}, {"message", message}};
}

} // namespace orvo::standin::qobuz
