#pragma once

#include "core/async/keyed_sequence.h"
#include "features/playlists/domain/playlist.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvo {

class ApiClient;
class AppDatabase;
class PlaylistDao;
class TrackCacheDao;

// The one place that changes playlists. A change goes to the backend first
// and reaches the local copy only once the backend has accepted it (a move
// is the exception: it is kept locally whatever the backend says). Reads
// prefer the backend, bring the local copy into line, and fall back to the
// local copy when the backend cannot be reached; they never fail. Its only
// state is the turn order of the moves in flight.
//
// Always held by std::shared_ptr (see create): an operation in flight keeps
// its repository, database and client alive.
class PlaylistRepository : public std::enable_shared_from_this<PlaylistRepository> {
public:
    static std::shared_ptr<PlaylistRepository> create(std::shared_ptr<AppDatabase> database,
                                                      std::shared_ptr<ApiClient> api);

    // Without tracks, in the backend's order (most recently changed first
    // when read from the local copy); empty as a last resort.
    QCoro::Task<QList<Playlist>> getPlaylists();
    // With its tracks in playing order; nothing when it has no local row.
    QCoro::Task<std::optional<Playlist>> getPlaylist(QString playlistId);

    // Each of these throws the API client's TransportError when the backend
    // refuses, and then leaves the local copy as it was.
    QCoro::Task<Playlist> createPlaylist(QString name, std::optional<QString> description,
                                         bool isPublic);
    QCoro::Task<> updatePlaylist(QString playlistId, QString name,
                                 std::optional<QString> description, bool isPublic);
    QCoro::Task<> deletePlaylist(QString playlistId);
    QCoro::Task<> addTrackToPlaylist(QString playlistId, Track track);
    // Nothing at all for an empty list.
    QCoro::Task<> addTracksToPlaylist(QString playlistId, QList<Track> tracks);
    QCoro::Task<> removeTrackFromPlaylist(QString playlistId, QString trackId);
    // Moves trackId to the place targetTrackId holds in the stored list (the
    // place counted once the moved track is taken out). The moves of one
    // playlist run one after another, each against the list the ones before
    // it left; a track not in the list changes nothing. A refused backend
    // sync is logged.
    QCoro::Task<> reorderTrack(QString playlistId, QString trackId, QString targetTrackId);

private:
    PlaylistRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> api);

    QCoro::Task<QList<Playlist>> fetchPlaylists();
    QCoro::Task<QList<Playlist>> localPlaylists();
    QCoro::Task<> refreshPlaylistTracks(QString playlistId);
    QCoro::Task<QList<Track>> localTracks(QString playlistId);

    PlaylistDao &playlists() const;
    TrackCacheDao &trackCache() const;

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<ApiClient> api_;
    // Moves, per playlist id.
    KeyedSequence moves_;
};

} // namespace orvo
