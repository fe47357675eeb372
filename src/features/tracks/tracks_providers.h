#pragma once

#include "core/graph/graph.h"
#include "features/tracks/data/track_repository.h"

#include <memory>
#include <optional>

namespace orvo {

extern const graph::Provider<std::shared_ptr<TrackRepository>> trackRepositoryProvider;

// The track page's data, by track id; kept for the rest of the run once
// computed.
extern const graph::Family<graph::FutureProvider<std::optional<Track>>, QString>
    trackDetailProvider;

} // namespace orvo
