/*
 * Keeps play history and playlists per account in memory, guarded by one mutex, and turns them
 * into JSON for callers and for saving. A typical playlist call takes the lock, finds its target
 * through owned(), changes or reads it, and returns a JSON copy, often built by record(). Neither
 * owned() nor record() locks, so the mutex must already be held when they touch stored playlists.
 * The mutex is not recursive: a public method that called another one under its lock would
 * deadlock. toJson() and fromJson() carry the complete state out and back in.
 */
#include "library_store.h"

#include "http_support.h"
#include "text_util.h"

#include <algorithm>
#include <set>

using nlohmann::json;

namespace orvo::standin {

namespace {

// addListen() applies this cap: the 501st listen pushes out the oldest one.
constexpr size_t kHistoryPerAccount = 500;
// The error text in addTracks() spells this number out, so both must change together.
constexpr size_t kTracksPerPlaylist = 10000;

} // namespace

// The cover is not stored with the playlist: it is taken from the first track whose cover_url is a
// string, so it follows reordering and removal. With no such track it stays null.
json LibraryStore::record(const Playlist &playlist)
{
    json cover = nullptr;
    for (const auto &track : playlist.tracks)
        if (track.contains("cover_url") && track["cover_url"].is_string()) {
            cover = track["cover_url"];
            break;
        }
    // toJson() saves these same keys and fromJson() reads most of them back, so renaming one also
    // changes the stored format. cover_url and track_count are derived from the tracks and are not
    // read back.
    return {{"id", playlist.id},
            {"name", playlist.name},
            {"description", playlist.description ? json(*playlist.description) : json(nullptr)},
            {"is_public", playlist.isPublic},
            {"cover_url", cover},
            {"owner", playlist.owner},
            {"created_at", playlist.createdAt},
            {"updated_at", playlist.updatedAt},
            {"track_count", playlist.tracks.size()}};
}

// An unknown id and a playlist of another account give the same 404, so the answer does not reveal
// that the id exists. The reference points into the map and holds until that entry is erased or
// the map is replaced, hence the need to keep the mutex while using it.
LibraryStore::Playlist &LibraryStore::owned(const std::string &account, long long id)
{
    auto it = playlists_.find(id);
    if (it == playlists_.end() || it->second.owner != account)
        throw ApiError(404, "Playlist not found");
    return it->second;
}

const LibraryStore::Playlist &LibraryStore::owned(const std::string &account, long long id) const
{
    // The cast only reuses the lookup above, which modifies nothing, and the result is handed back
    // as const.
    return const_cast<LibraryStore *>(this)->owned(account, id);
}

// Can be called repeatedly: it creates the playlist only when the account has none with that exact
// name. After a rename the match fails, and the next call adds a new one.
void LibraryStore::ensureLikedPlaylist(const std::string &account)
{
    std::lock_guard lock(mutex_);
    for (const auto &[id, playlist] : playlists_)
        if (playlist.owner == account && playlist.name == likedPlaylistName)
            return;
    Playlist liked;
    liked.id = nextPlaylistId_++;
    liked.owner = account;
    liked.name = likedPlaylistName;
    liked.createdAt = liked.updatedAt = text::isoTimeNow();
    playlists_.emplace(liked.id, liked);
}

void LibraryStore::addListen(const std::string &account, json entry)
{
    // Overwrites any played_at the caller put in the entry.
    entry["played_at"] = text::isoTimeNow();
    std::lock_guard lock(mutex_);
    // The index operator creates an empty history on an account's first listen.
    auto &history = history_[account];
    history.push_front(std::move(entry));
    // One entry goes in per call, so removing one is enough to keep a history that was within the
    // cap there.
    if (history.size() > kHistoryPerAccount)
        history.pop_back();
}

json LibraryStore::recentListens(const std::string &account, size_t limit) const
{
    std::lock_guard lock(mutex_);
    json out = json::array();
    auto it = history_.find(account);
    if (it == history_.end())
        return out;
    for (const auto &entry : it->second) {
        // Checked before adding, so a limit of 0 gives an empty array.
        if (out.size() >= limit)
            break;
        out.push_back(entry);
    }
    return out;
}

std::vector<std::string> LibraryStore::listenedTrackIds(const std::string &account) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    auto it = history_.find(account);
    if (it == history_.end())
        return ids;
    for (const auto &entry : it->second) {
        // The linear search keeps the order of first appearance, which a set would lose: entries
        // B, A, B, newest first, give B, A. An entry without a track_id counts as the empty id.
        const std::string id = entry.value("track_id", "");
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

json LibraryStore::playlists(const std::string &account) const
{
    std::lock_guard lock(mutex_);
    json out = json::array();
    // The map is sorted by id, so playlists come out in ascending id order.
    for (const auto &[id, playlist] : playlists_)
        if (playlist.owner == account)
            out.push_back(record(playlist));
    return out;
}

json LibraryStore::createPlaylist(const std::string &account, const std::string &name,
                                  const std::optional<std::string> &description, bool isPublic)
{
    std::lock_guard lock(mutex_);
    Playlist playlist;
    playlist.id = nextPlaylistId_++;
    playlist.owner = account;
    playlist.name = name;
    playlist.description = description;
    playlist.isPublic = isPublic;
    playlist.createdAt = playlist.updatedAt = text::isoTimeNow();
    // emplace() would leave an existing entry in place if the id were taken, so nextPlaylistId_
    // has to stay above every stored id.
    auto [it, inserted] = playlists_.emplace(playlist.id, std::move(playlist));
    return record(it->second);
}

// Replaces all three editable fields at once: a missing description clears the stored one instead
// of keeping it.
json LibraryStore::updatePlaylist(const std::string &account, long long id, const std::string &name,
                                  const std::optional<std::string> &description, bool isPublic)
{
    std::lock_guard lock(mutex_);
    auto &playlist = owned(account, id);
    playlist.name = name;
    playlist.description = description;
    playlist.isPublic = isPublic;
    playlist.updatedAt = text::isoTimeNow();
    return record(playlist);
}

void LibraryStore::deletePlaylist(const std::string &account, long long id)
{
    std::lock_guard lock(mutex_);
    // Called only for its check: it throws the 404 before anything is erased.
    owned(account, id);
    playlists_.erase(id);
}

json LibraryStore::playlistTracks(const std::string &account, long long id) const
{
    std::lock_guard lock(mutex_);
    const auto &playlist = owned(account, id);
    json out = json::array();
    for (size_t i = 0; i < playlist.tracks.size(); ++i) {
        json track = playlist.tracks[i];
        // Positions count from 0 and are written to the copy only, so stored tracks need no
        // renumbering after a removal or reorder.
        track["position"] = i;
        out.push_back(std::move(track));
    }
    return out;
}

// Runs every check before the first change, which is what makes a rejected list leave the playlist
// as it was. Each record must carry a string track_id.
void LibraryStore::addTracks(const std::string &account, long long id,
                             const std::vector<json> &records)
{
    std::lock_guard lock(mutex_);
    auto &playlist = owned(account, id);
    std::set<std::string> present;
    for (const auto &track : playlist.tracks)
        present.insert(track["track_id"].get<std::string>());
    for (const auto &track : records) {
        const auto trackId = track["track_id"].get<std::string>();
        // New ids join the set as they are checked, so repeats inside the list are caught too:
        // with a stored and b, b given, the second b fails with 409.
        if (!present.insert(trackId).second)
            throw ApiError(409,
                           json{{"error", "Track already in playlist"}, {"track_id", trackId}});
    }
    // A playlist may reach the cap exactly: 9999 tracks plus 1 passes, plus 2 is refused.
    if (playlist.tracks.size() + records.size() > kTracksPerPlaylist)
        throw ApiError(400, "A playlist holds at most 10000 tracks");
    const std::string now = text::isoTimeNow();
    // Each record is copied so that added_at can be set without touching the caller's list. The
    // whole batch shares one time with updatedAt.
    for (auto track : records) {
        track["added_at"] = now;
        playlist.tracks.push_back(std::move(track));
    }
    playlist.updatedAt = now;
}

void LibraryStore::removeTrack(const std::string &account, long long id, const std::string &trackId)
{
    std::lock_guard lock(mutex_);
    auto &playlist = owned(account, id);
    auto it = std::find_if(playlist.tracks.begin(), playlist.tracks.end(),
                           [&](const json &track) { return track["track_id"] == trackId; });
    if (it == playlist.tracks.end())
        throw ApiError(404, "Track not in playlist");
    // Erasing a single match suffices because addTracks() keeps ids unique within a playlist.
    playlist.tracks.erase(it);
    playlist.updatedAt = text::isoTimeNow();
}

void LibraryStore::reorderTracks(const std::string &account, long long id,
                                 const std::vector<std::string> &trackIds)
{
    std::lock_guard lock(mutex_);
    auto &playlist = owned(account, id);
    std::map<std::string, json> byId;
    for (const auto &track : playlist.tracks)
        byId.emplace(track["track_id"].get<std::string>(), track);
    std::set<std::string> seen(trackIds.begin(), trackIds.end());
    // Each test catches a different mistake. For a playlist a, b, c, the order c, a fails on
    // length, a, a, b fails because only two ids are distinct, and a, b, d fails because d is not
    // in the playlist.
    const bool permutation = trackIds.size() == playlist.tracks.size() &&
                             seen.size() == trackIds.size() &&
                             std::all_of(trackIds.begin(), trackIds.end(),
                                         [&](const std::string &t) { return byId.count(t) > 0; });
    if (!permutation)
        throw ApiError(400, "track_ids must list every track of the playlist exactly once");
    std::vector<json> ordered;
    ordered.reserve(trackIds.size());
    for (const auto &trackId : trackIds)
        ordered.push_back(byId.at(trackId));
    playlist.tracks = std::move(ordered);
    playlist.updatedAt = text::isoTimeNow();
}

json LibraryStore::toJson() const
{
    std::lock_guard lock(mutex_);
    json history = json::object();
    for (const auto &[account, entries] : history_)
        history[account] = json(entries);
    json playlists = json::array();
    for (const auto &[id, playlist] : playlists_) {
        json item = record(playlist);
        item["tracks"] = playlist.tracks;
        playlists.push_back(std::move(item));
    }
    return {{"history", history}, {"playlists", playlists}, {"next_playlist_id", nextPlaylistId_}};
}

void LibraryStore::fromJson(const json &state)
{
    // History and playlists are built in locals before the lock is taken, so a malformed playlist
    // throws while the current ones are still in place.
    std::map<std::string, std::deque<json>> history;
    for (const auto &[account, entries] : state.at("history").items())
        history[account] = std::deque<json>(entries.begin(), entries.end());
    std::map<long long, Playlist> playlists;
    for (const auto &item : state.at("playlists")) {
        Playlist playlist;
        playlist.id = item.at("id").get<long long>();
        playlist.owner = item.at("owner").get<std::string>();
        playlist.name = item.at("name").get<std::string>();
        if (item.at("description").is_string())
            playlist.description = item["description"].get<std::string>();
        playlist.isPublic = item.at("is_public").get<bool>();
        playlist.createdAt = item.at("created_at").get<std::string>();
        playlist.updatedAt = item.at("updated_at").get<std::string>();
        for (const auto &track : item.at("tracks")) {
            // Other methods read track_id as a string without checking it, so a track lacking one
            // is refused on loading.
            if (!track.at("track_id").is_string())
                throw std::runtime_error("a stored playlist track has no id");
            playlist.tracks.push_back(track);
        }
        playlists.emplace(playlist.id, std::move(playlist));
    }
    std::lock_guard lock(mutex_);
    history_ = std::move(history);
    playlists_ = std::move(playlists);
    nextPlaylistId_ = state.at("next_playlist_id").get<long long>();
}

} // namespace orvo::standin
