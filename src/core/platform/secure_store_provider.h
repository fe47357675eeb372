#pragma once

#include "core/graph/graph.h"
#include "core/platform/secure_store.h"

#include <memory>

namespace orvo {

// The one secure credential store of the program (tests override it).
extern const graph::Provider<std::shared_ptr<SecureStore>> secureStoreProvider;

} // namespace orvo
