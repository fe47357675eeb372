#pragma once

#include "core/graph/graph.h"
#include "features/lyrics/data/lrc_lib_service.h"
#include "features/lyrics/domain/lyrics_model.h"

#include <memory>

namespace orvo {

// The one LRCLIB client, at the deployment's LRCLIB origin.
extern const graph::Provider<std::shared_ptr<LrcLibService>> lrcLibServiceProvider;
// The lyrics of the current track, fetched again only when the track
// changes; not found without a track.
extern const graph::FutureProvider<LyricsModel> lyricsProvider;
// The index of the synced line being sung, or -1; follows the position.
extern const graph::Provider<int> activeLyricLineIndexProvider;

} // namespace orvo
