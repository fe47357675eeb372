#pragma once

#include "core/graph/graph.h"
#include "core/network/deezer_client.h"

#include <memory>

namespace orvo {

// A Deezer relay client, with a fresh limiter, for the current API client.
extern const graph::Provider<std::shared_ptr<DeezerClient>> deezerClientProvider;

} // namespace orvo
