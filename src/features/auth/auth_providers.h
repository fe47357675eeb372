#pragma once

#include "core/graph/graph.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/domain/auth_notifier.h"

#include <memory>

namespace orvo {

// A fresh repository (and HTTP client) for every backend base URL.
extern const graph::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

// The signed-in flag (state: bool). Sign in, register and sign out through
// readNotifier(authStateProvider).
extern const graph::StateNotifierProvider<AuthNotifier> authStateProvider;

} // namespace orvo
