#pragma once

#include "core/graph/graph.h"
#include "features/albums/data/album_repository.h"

#include <memory>
#include <optional>

namespace orvo {

extern const graph::Provider<std::shared_ptr<AlbumRepository>> albumRepositoryProvider;

// The album page's data, by album id; dropped when the page is left, so
// coming back looks the album up again.
extern const graph::Family<graph::FutureProvider<std::optional<Album>>, QString>
    albumDetailProvider;

} // namespace orvo
