#pragma once

#include "core/graph/graph.h"
#include "features/artists/data/artist_repository.h"

#include <memory>
#include <optional>

namespace orvo {

extern const graph::Provider<std::shared_ptr<ArtistRepository>> artistRepositoryProvider;

// The artist page's data, by artist id; dropped when the page is left, so
// coming back looks the artist up again.
extern const graph::Family<graph::FutureProvider<std::optional<Artist>>, QString>
    artistDetailProvider;

} // namespace orvo
