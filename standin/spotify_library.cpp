/*
 * Builds three fixed playlists over the catalogue and renders them, their entries and the profile
 * as Web API JSON. An entry is either an index into the catalogue's tracks or a negative marker,
 * which has to be tested before indexing. The public methods find a playlist or a page, then build
 * the objects through the private helpers. The origin of the request is passed down so that page
 * links and image addresses lead back to the server the client called. playlists_ is not changed
 * after construction, so the const methods read it without a lock.
 */
#include "spotify_library.h"

#include "cover_art.h"

#include <cstdio>
#include <sstream>

using nlohmann::json;

namespace orvo::standin {

namespace {

constexpr const char *kApiPrefix = "/spotify-api";

// The stand-in's own origin, from the Web API origin the client was given.
std::string siteOrigin(const std::string &apiOrigin)
{
    // Drops the last 12 characters by count, without comparing them, so the argument must end in
    // kApiPrefix.
    return apiOrigin.substr(0, apiOrigin.size() - std::string(kApiPrefix).size());
}

std::string spotifyTrackId(int catalogueId)
{
    char buffer[32];
    // Nine letters and 13 zero-padded digits give 22 characters, the length of a Spotify id: 7
    // becomes "0rvoTrack0000000000007". The buffer has room to spare for an int of ten digits.
    std::snprintf(buffer, sizeof buffer, "0rvoTrack%013d", catalogueId);
    return buffer;
}

} // namespace

SpotifyLibrary::SpotifyLibrary(const Catalogue &catalogue) : catalogue_(catalogue)
{
    // Divisor in the three loops below, so the catalogue must hold at least one track.
    const int trackCount = static_cast<int>(catalogue.tracks().size());
    Playlist roadTrip{"0rvoRoadTripMix0000001",
                      "Road Trip Mix",
                      "Everything, twice over",
                      userId,
                      "Orvo Listener",
                      false,
                      {}};
    // Steps through the catalogue by 7 and wraps: with 40 tracks the indexes run 0, 7, 14, 21, 28,
    // 35, 2. The 130 entries exceed the 100 that the items route returns at most, so a client has
    // to fetch a second page.
    for (int i = 0; i < 130; ++i)
        roadTrip.entries.push_back((i * 7) % trackCount);
    // The markers replace entries instead of adding any, so the total stays 130. Positions 50, 51
    // and 90 must remain below the loop's count.
    roadTrip.entries[50] = localFile;
    roadTrip.entries[51] = localFile;
    roadTrip.entries[90] = removedTrack;

    Playlist quiet{
        "0rvoQuietEvenings00002", "Quiet Evenings", "", userId, "Orvo Listener", true, {}};
    for (int i = 0; i < 12; ++i)
        quiet.entries.push_back((i * 5 + 3) % trackCount);

    Playlist followed{"0rvoFriendsPicks000003",
                      "Friends' Picks",
                      "Followed, not owned",
                      "another-listener",
                      "Another Listener",
                      false,
                      {}};
    for (int i = 0; i < 8; ++i)
        followed.entries.push_back((i * 11 + 1) % trackCount);

    // This is the order in which myPlaylists lists them and to which its offset refers.
    playlists_ = {roadTrip, followed, quiet};
}

// The pointer leads into playlists_ and stays valid because the vector is not modified after
// construction; null means an unknown id.
const SpotifyLibrary::Playlist *SpotifyLibrary::find(const std::string &id) const
{
    for (const auto &playlist : playlists_)
        if (playlist.id == id)
            return &playlist;
    return nullptr;
}

json SpotifyLibrary::me() const
{
    return {{"id", userId},           {"display_name", "Orvo Listener"},
            {"country", "FR"},        {"product", "premium"},
            {"type", "user"},         {"uri", std::string("spotify:user:") + userId},
            {"images", json::array()}};
}

// The largest size comes first, and the images are square, so one number serves as both height and
// width.
json SpotifyLibrary::images(const std::string &origin, int albumId) const
{
    json out = json::array();
    for (int size : {640, 300, 60})
        out.push_back({{"url", CoverArt::url(origin, "album", albumId, size)},
                       {"height", size},
                       {"width", size}});
    return out;
}

// Describes a playlist without its entries: "tracks" and "items" carry the same link and count,
// for clients that read either name.
json SpotifyLibrary::playlistObject(const std::string &apiOrigin, const Playlist &playlist) const
{
    const std::string href = apiOrigin + "/v1/playlists/" + playlist.id;
    // The first entry supplies the cover, with track 0 standing in when that entry is a marker.
    // front() needs a non-empty list, so a playlist must have at least one entry.
    const int coverTrack = playlist.entries.front() >= 0 ? playlist.entries.front() : 0;
    const int albumId = catalogue_.albumOf(catalogue_.tracks()[static_cast<size_t>(coverTrack)]).id;
    const json total = {{"href", href + "/items"}, {"total", playlist.entries.size()}};
    // With imagesNull set, "images" is JSON null rather than an empty array, a case clients have
    // to handle. The json(nullptr) wrapper gives both branches of the conditional the same type.
    return {
        {"id", playlist.id},
        {"name", playlist.name},
        {"description", playlist.description},
        {"href", href},
        {"uri", "spotify:playlist:" + playlist.id},
        {"public", true},
        {"collaborative", false},
        {"snapshot_id", "MSwxMjM0NTY3ODkw"},
        {"owner",
         {{"id", playlist.ownerId}, {"display_name", playlist.ownerName}, {"type", "user"}}},
        {"images", playlist.imagesNull ? json(nullptr) : images(siteOrigin(apiOrigin), albumId)},
        {"tracks", total},
        {"items", total},
        {"type", "playlist"}};
}

// Accepts a track index or localFile. The caller must handle removedTrack itself, since -2 would
// be cast to a huge index. position serves only to name local files.
json SpotifyLibrary::trackObject(const std::string &origin, int entry, size_t position) const
{
    // Has to come before the lookup, as -1 is no index. A local file has null ids and no ISRC; the
    // one at position 50 is named "Kitchen Demo 50".
    if (entry == localFile)
        return {{"id", nullptr},
                {"name", "Kitchen Demo " + std::to_string(position)},
                {"artists", json::array({{{"id", nullptr}, {"name", "Me"}}})},
                {"album", {{"name", ""}, {"images", json::array()}}},
                {"duration_ms", 95000},
                {"external_ids", json::object()},
                {"is_local", true},
                {"type", "track"},
                {"uri", "spotify:local:Me::Kitchen+Demo:95"}};
    const auto &track = catalogue_.tracks()[static_cast<size_t>(entry)];
    const auto &artist = catalogue_.artistOf(track);
    const auto &album = catalogue_.albumOf(track);
    const std::string id = spotifyTrackId(track.id);
    // Seconds become milliseconds. Popularity is derived from the index and stays within 40 to 89
    // for indexes from 0 up: index 57 gives 40 + 7 = 47.
    return {{"id", id},
            {"name", track.title},
            {"artists", json::array({{{"id", "0rvoArtist" + std::to_string(artist.id)},
                                      {"name", artist.name},
                                      {"type", "artist"}}})},
            {"album",
             {{"id", "0rvoAlbum" + std::to_string(album.id)},
              {"name", album.title},
              {"album_type", "album"},
              {"release_date", album.releaseDate},
              {"images", images(origin, album.id)}}},
            {"duration_ms", track.durationSec * 1000},
            {"explicit", false},
            {"external_ids", {{"isrc", track.isrc}}},
            {"is_local", false},
            {"popularity", 40 + track.index % 50},
            {"track_number", track.trackNumber},
            {"type", "track"},
            {"uri", "spotify:track:" + id}};
}

json SpotifyLibrary::myPlaylists(const std::string &apiOrigin, int offset, int limit) const
{
    const std::string base = apiOrigin + "/v1/me/playlists";
    json items = json::array();
    // An offset past the end yields an empty list with the true total, not an error.
    for (size_t i = static_cast<size_t>(offset);
         i < playlists_.size() && items.size() < static_cast<size_t>(limit); ++i)
        items.push_back(playlistObject(apiOrigin, playlists_[i]));
    const int total = static_cast<int>(playlists_.size());
    auto page = [&](int at) {
        return base + "?offset=" + std::to_string(at) + "&limit=" + std::to_string(limit);
    };
    // With three playlists and a limit of 2, offset 0 has a "next" at 2 and a null "previous";
    // offset 2 has a null "next", as 4 is not below 3. From offset 1, "previous" is clamped to 0
    // instead of going negative.
    return {{"href", page(offset)},
            {"items", items},
            {"limit", limit},
            {"offset", offset},
            {"total", total},
            {"next", offset + limit < total ? json(page(offset + limit)) : json(nullptr)},
            {"previous", offset > 0 ? json(page(std::max(0, offset - limit))) : json(nullptr)}};
}

std::optional<json> SpotifyLibrary::playlist(const std::string &apiOrigin, const std::string &id,
                                             const std::string &fields) const
{
    const Playlist *found = find(id);
    if (!found)
        return std::nullopt;
    json full = playlistObject(apiOrigin, *found);
    if (fields.empty())
        return full;
    json picked = json::object();
    std::stringstream list(fields);
    // Names must match a top-level key exactly. Unknown names, nested selections and names with
    // spaces around them are skipped, so a list without a match gives an empty object.
    for (std::string field; std::getline(list, field, ',');)
        if (full.contains(field))
            picked[field] = full[field];
    return picked;
}

std::optional<json> SpotifyLibrary::playlistItems(const std::string &apiOrigin,
                                                  const std::string &id, int offset,
                                                  int limit) const
{
    const Playlist *found = find(id);
    if (!found)
        return std::nullopt;
    const std::string origin = siteOrigin(apiOrigin);
    const int total = static_cast<int>(found->entries.size());
    json items = json::array();
    // i is the position in the whole playlist, not in the page. For the 130 entries, offset 100
    // and limit 100 give positions 100 to 129, so 30 items.
    for (int i = offset; i < total && i < offset + limit; ++i) {
        const int entry = found->entries[static_cast<size_t>(i)];
        json item = {{"added_at", "2024-06-01T12:00:00Z"},
                     {"added_by", {{"id", found->ownerId}, {"type", "user"}}},
                     {"is_local", entry == localFile}};
        // A removed track keeps its place with a null track. Skipping it would make the page
        // shorter than the offsets and the total imply.
        const json track = entry == removedTrack
                               ? json(nullptr)
                               : trackObject(origin, entry, static_cast<size_t>(i));
        // The same object goes out under both names, for clients that read either one.
        item["item"] = track;
        item["track"] = track;
        items.push_back(std::move(item));
    }
    // Page links use "/items" even when the request came in through "/tracks".
    const std::string base = apiOrigin + "/v1/playlists/" + id + "/items";
    auto page = [&](int at) {
        return base + "?offset=" + std::to_string(at) + "&limit=" + std::to_string(limit);
    };
    return json{{"href", page(offset)},
                {"items", items},
                {"limit", limit},
                {"offset", offset},
                {"total", total},
                {"next", offset + limit < total ? json(page(offset + limit)) : json(nullptr)},
                {"previous", offset > 0 ? json(page(std::max(0, offset - limit))) : json(nullptr)}};
}

} // namespace orvo::standin
