#pragma once

#include "core/graph/graph.h"
#include "core/network/api_client.h"

#include <memory>

namespace orvo {

// The backend client for the current base URL, session and
// application-support directory.
extern const graph::Provider<std::shared_ptr<ApiClient>> apiClientProvider;

} // namespace orvo
