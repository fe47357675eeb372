#include "features/auth/domain/auth_state_provider.h"

#include "features/auth/data/auth_repository_provider.h"

namespace orvo {

const graph::StateNotifierProvider<AuthNotifier> authStateProvider(
    [](graph::Ref &ref) {
        return std::make_shared<AuthNotifier>(ref.watch(authRepositoryProvider));
    },
    {.name = "authStateProvider"});

} // namespace orvo
