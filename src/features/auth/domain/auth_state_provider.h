#pragma once

#include "core/graph/graph.h"
#include "features/auth/domain/auth_notifier.h"

namespace orvo {

// The signed-in flag (state: bool). Sign in, register and sign out through
// readNotifier(authStateProvider).
extern const graph::StateNotifierProvider<AuthNotifier> authStateProvider;

} // namespace orvo
