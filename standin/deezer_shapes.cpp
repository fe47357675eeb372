/*
 * Turns catalogue entries into JSON objects in the Deezer style, computing each from its arguments
 * without shared state. Albums and playlists build their entries through track(), which embeds
 * only brief artist and album summaries, so the nesting stops there. Artists appear under their
 * deezerId, and picture addresses are made by addPictures.
 */
#include "deezer_shapes.h"

#include "cover_art.h"

using nlohmann::json;

namespace orvo::standin::deezer {

namespace {

// The bare key gets the 120 pixel picture and the suffixed keys run from 56 to 1000 pixels, so
// "cover" also yields cover_small up to cover_xl. CoverArt must serve all five sizes for the
// addresses to work.
void addPictures(json &out, const std::string &origin, const std::string &kind, int id,
                 const std::string &key)
{
    out[key] = CoverArt::url(origin, kind, id, 120);
    out[key + "_small"] = CoverArt::url(origin, kind, id, 56);
    out[key + "_medium"] = CoverArt::url(origin, kind, id, 250);
    out[key + "_big"] = CoverArt::url(origin, kind, id, 500);
    out[key + "_xl"] = CoverArt::url(origin, kind, id, 1000);
}

json albumSummary(const CatalogueAlbum &album, const std::string &origin)
{
    json out = {{"id", album.id}, {"title", album.title}, {"type", "album"}};
    addPictures(out, origin, "album", album.id, "cover");
    return out;
}

json artistSummary(const CatalogueArtist &artist)
{
    return {{"id", artist.deezerId}, {"name", artist.name}, {"type", "artist"}};
}

} // namespace

json track(const Catalogue &catalogue, const CatalogueTrack &track, const std::string &origin)
{
    // The rank falls with the catalogue position, from 500000 for index 0 to 457000 for index 43,
    // so sorting by rank, highest first, gives catalogue order.
    return {{"id", track.id},
            {"readable", true},
            {"title", track.title},
            {"title_short", track.title},
            {"isrc", track.isrc},
            {"duration", track.durationSec},
            {"track_position", track.trackNumber},
            {"disk_number", 1},
            {"rank", 500000 - track.index * 1000},
            {"explicit_lyrics", false},
            {"artist", artistSummary(catalogue.artistOf(track))},
            {"album", albumSummary(catalogue.albumOf(track), origin)},
            {"type", "track"}};
}

json album(const Catalogue &catalogue, const CatalogueAlbum &album, const std::string &origin,
           bool withTracks)
{
    // This local hides the function artist(), which is why the call below is written
    // deezer::artist.
    const auto &artist = catalogue.artists()[static_cast<size_t>(album.artistIndex)];
    int duration = 0;
    json data = json::array();
    // Runs even when withTracks is false, because the duration is the sum over the tracks: album
    // 30201 gives 20 + 33 + 25 + 38 + 30 + 22 = 168 seconds.
    for (int index : album.trackIndexes) {
        const auto &item = catalogue.tracks()[static_cast<size_t>(index)];
        duration += item.durationSec;
        data.push_back(track(catalogue, item, origin));
    }
    // The unknownToDeezerRelay flag is not consulted here, so a caller that honours it has to test
    // it before asking for the object.
    json out = {{"id", album.id},
                {"title", album.title},
                {"upc", album.upc},
                {"label", album.label},
                {"nb_tracks", album.trackIndexes.size()},
                {"duration", duration},
                {"release_date", album.releaseDate},
                {"record_type", "album"},
                {"available", true},
                {"genres", {{"data", json::array({{{"name", artist.genre}}})}}},
                {"artist", deezer::artist(artist, origin)},
                {"type", "album"}};
    addPictures(out, origin, "album", album.id, "cover");
    if (withTracks)
        out["tracks"] = {{"data", data}};
    return out;
}

json artist(const CatalogueArtist &artist, const std::string &origin)
{
    // In nb_fan the remainder is taken before the multiplication: id 4101 gives 1200 + 1 * 37 =
    // 1237.
    json out = {{"id", artist.deezerId},
                {"name", artist.name},
                {"nb_album", artist.albumIndexes.size()},
                {"nb_fan", 1200 + artist.id % 100 * 37},
                {"radio", true},
                {"type", "artist"}};
    // Pictures go by id, not deezerId: the artist answered as 9201 has its pictures under 4101.
    // The same number keeps the design equal wherever the artist is shown.
    addPictures(out, origin, "artist", artist.id, "picture");
    return out;
}

json playlist(const Catalogue &catalogue, const CataloguePlaylist &playlist,
              const std::string &origin)
{
    json data = json::array();
    int duration = 0;
    for (int index : playlist.trackIndexes) {
        const auto &item = catalogue.tracks()[static_cast<size_t>(index)];
        duration += item.durationSec;
        // Playlist entries carry "cover_big" but no "cover_large", as the
        // real service does.
        data.push_back(track(catalogue, item, origin));
    }
    json out = {{"id", playlist.id},
                {"title", playlist.name},
                {"description", playlist.description},
                {"duration", duration},
                {"public", true},
                {"nb_tracks", playlist.trackIndexes.size()},
                {"creator", {{"id", 1}, {"name", "Orvo Editors"}}},
                {"tracks", {{"data", data}}},
                {"type", "playlist"}};
    // The playlist id is a long long while CoverArt takes an int, so only the last five digits are
    // used: 908622001 becomes 22001, and 9001 stays as it is. Two playlists that agree in those
    // digits would share a picture.
    addPictures(out, origin, "playlist", static_cast<int>(playlist.id % 100000), "picture");
    return out;
}

json error(int code, const std::string &type, const std::string &message)
{
    // Builds the body only; the HTTP status is left to the caller.
    return {{"error", {{"type", type}, {"message", message}, {"code", code}}}};
}

} // namespace orvo::standin::deezer
