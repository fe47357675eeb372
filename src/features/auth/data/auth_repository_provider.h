#pragma once

#include "core/graph/graph.h"
#include "features/auth/data/auth_repository.h"

#include <memory>

namespace orvo {

// A fresh repository (and HTTP client) for every backend base URL.
extern const graph::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

} // namespace orvo
