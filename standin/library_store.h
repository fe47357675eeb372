#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvo::standin {

// Every account's listening history and playlists. Playlist operations throw
// ApiError: 404 for a playlist the account does not own, 409 for a track that
// is already in it, 400 for an order that does not match the playlist.
class LibraryStore {
public:
    static constexpr const char *likedPlaylistName = "Titres likés";

    void ensureLikedPlaylist(const std::string &account);

    void addListen(const std::string &account, nlohmann::json entry);
    // Most recent first.
    nlohmann::json recentListens(const std::string &account, size_t limit) const;
    // Ids of the tracks the account played, most recent first, without repeats.
    std::vector<std::string> listenedTrackIds(const std::string &account) const;

    nlohmann::json playlists(const std::string &account) const;
    nlohmann::json createPlaylist(const std::string &account, const std::string &name,
                                  const std::optional<std::string> &description, bool isPublic);
    nlohmann::json updatePlaylist(const std::string &account, long long id, const std::string &name,
                                  const std::optional<std::string> &description, bool isPublic);
    void deletePlaylist(const std::string &account, long long id);
    nlohmann::json playlistTracks(const std::string &account, long long id) const;
    // All or nothing: one duplicate (with the playlist or inside the list)
    // rejects the whole list.
    void addTracks(const std::string &account, long long id,
                   const std::vector<nlohmann::json> &records);
    void removeTrack(const std::string &account, long long id, const std::string &trackId);
    void reorderTracks(const std::string &account, long long id,
                       const std::vector<std::string> &trackIds);

    nlohmann::json toJson() const;
    void fromJson(const nlohmann::json &state);

private:
    struct Playlist {
        long long id = 0;
        std::string owner;
        std::string name;
        std::optional<std::string> description;
        bool isPublic = false;
        std::string createdAt;
        std::string updatedAt;
        std::vector<nlohmann::json> tracks;
    };

    static nlohmann::json record(const Playlist &playlist);
    Playlist &owned(const std::string &account, long long id);
    const Playlist &owned(const std::string &account, long long id) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::deque<nlohmann::json>> history_;
    std::map<long long, Playlist> playlists_;
    long long nextPlaylistId_ = 1;
};

} // namespace orvo::standin
