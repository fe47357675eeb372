#pragma once

#include "core/graph/graph.h"
#include "features/spotify/data/spotify_service.h"

#include <memory>

namespace orvo {

// The Spotify connection over the program's secure store, with a client of
// its own.
extern const graph::Provider<std::shared_ptr<SpotifyService>> spotifyServiceProvider;
// Whether a Spotify token is stored (auto-dispose).
extern const graph::FutureProvider<bool> spotifyConnectedProvider;
// The listener's own Spotify playlists; empty, without a request, when not
// connected. A lost connection also refreshes spotifyConnectedProvider.
extern const graph::FutureProvider<QList<SpotifyPlaylistSummary>> spotifyPlaylistsProvider;

} // namespace orvo
