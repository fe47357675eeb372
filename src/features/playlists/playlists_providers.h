#pragma once

#include "core/graph/graph.h"
#include "features/playlists/data/playlist_repository.h"
#include "features/playlists/domain/playlist.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

// The liked-tracks playlist is found by this stored name, exactly.
inline const QString likedPlaylistName = QStringLiteral("Titres likés");

// Switches the like of a track. Gives the new state (true: now liked), or
// nothing when nothing changed: no liked-tracks playlist, or a switch of the
// same track still running. Throws the repository's error when the backend
// refuses; the like then stays as it was.
using ToggleLikeTrack = std::function<QCoro::Task<std::optional<bool>>(Track)>;

extern const graph::Provider<std::shared_ptr<PlaylistRepository>> playlistRepositoryProvider;
// The user's playlists without tracks.
extern const graph::FutureProvider<QList<Playlist>> allPlaylistsProvider;
// One playlist with its tracks, by playlist id; nothing when not stored.
extern const graph::Family<graph::FutureProvider<std::optional<Playlist>>, QString>
    playlistDetailProvider;
// The id of the first playlist named likedPlaylistName, if any.
extern const graph::FutureProvider<std::optional<QString>> likedPlaylistIdProvider;
// Whether the track (by id) is in the liked-tracks playlist.
extern const graph::Family<graph::FutureProvider<bool>, QString> isTrackLikedProvider;
extern const graph::Provider<ToggleLikeTrack> toggleLikeTrackProvider;

} // namespace orvo
