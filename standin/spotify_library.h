#pragma once

#include "catalogue.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace orvo::standin {

// The demo Spotify account: its profile, two playlists of its own (one of
// more than 100 entries, one whose images are null) and one followed
// playlist owned by someone else, all in Web API shapes.
class SpotifyLibrary {
public:
    static constexpr const char *userId = "orvo-listener";

    explicit SpotifyLibrary(const Catalogue &catalogue);

    nlohmann::json me() const;
    nlohmann::json myPlaylists(const std::string &apiOrigin, int offset, int limit) const;
    // Nothing for an unknown id. fields: a comma list of top-level keys, or
    // empty for the whole object.
    std::optional<nlohmann::json> playlist(const std::string &apiOrigin, const std::string &id,
                                           const std::string &fields) const;
    std::optional<nlohmann::json> playlistItems(const std::string &apiOrigin, const std::string &id,
                                                int offset, int limit) const;

private:
    // Entry markers besides catalogue track indexes.
    static constexpr int localFile = -1;
    static constexpr int removedTrack = -2;

    struct Playlist {
        std::string id;
        std::string name;
        std::string description;
        std::string ownerId;
        std::string ownerName;
        bool imagesNull = false;
        std::vector<int> entries;
    };

    const Playlist *find(const std::string &id) const;
    nlohmann::json playlistObject(const std::string &apiOrigin, const Playlist &playlist) const;
    nlohmann::json trackObject(const std::string &origin, int entry, size_t position) const;
    nlohmann::json images(const std::string &origin, int albumId) const;

    const Catalogue &catalogue_;
    std::vector<Playlist> playlists_;
};

} // namespace orvo::standin
