#pragma once

#include "core/graph/graph.h"
#include "features/downloads/data/download_queue_notifier.h"
#include "features/downloads/domain/download_state.h"
#include "features/downloads/domain/offline_albums_notifier.h"
#include "features/downloads/domain/offline_playlists_notifier.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

extern const graph::StateNotifierProvider<DownloadQueueNotifier> downloadQueueProvider;
// Whether the track's cache row names a file that exists.
extern const graph::Family<graph::FutureProvider<bool>, QString> isTrackDownloadedProvider;
// The combined state of the listed downloads; none when none of them has an
// entry (or the list is empty).
extern const graph::Family<graph::Provider<std::optional<DownloadState>>, QStringList>
    batchDownloadStateProvider;
// Whether every listed track has a file that exists; false for no tracks.
extern const graph::Family<graph::FutureProvider<bool>, QStringList> isBatchDownloadedProvider;

// A stored local path that is set, not empty, and names an existing file.
bool localFileExists(const std::optional<QString> &path);

// State: the marked album ids, in the order they were marked.
extern const graph::StateNotifierProvider<OfflineAlbumsNotifier> offlineAlbumsProvider;
// State: the marked playlist ids, in the order they were marked.
extern const graph::StateNotifierProvider<OfflinePlaylistsNotifier> offlinePlaylistsProvider;

} // namespace orvo
