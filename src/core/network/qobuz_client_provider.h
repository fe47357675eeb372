#pragma once

#include "core/graph/graph.h"
#include "core/network/qobuz_client.h"

#include <memory>

namespace orvo {

// A Qobuz relay client, with a fresh limiter, for the current API client.
extern const graph::Provider<std::shared_ptr<QobuzClient>> qobuzClientProvider;

} // namespace orvo
