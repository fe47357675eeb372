#pragma once

#include "core/graph/graph.h"
#include "features/downloads/domain/offline_albums_notifier.h"
#include "features/downloads/domain/offline_playlists_notifier.h"

namespace orvo {

// State: the marked album ids, in the order they were marked.
extern const graph::StateNotifierProvider<OfflineAlbumsNotifier> offlineAlbumsProvider;
// State: the marked playlist ids, in the order they were marked.
extern const graph::StateNotifierProvider<OfflinePlaylistsNotifier> offlinePlaylistsProvider;

} // namespace orvo
