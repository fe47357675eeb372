/*
 * Builds the repository from the watched base URL and secure store, so a change of either yields a
 * new one instead of altering the old.
 */
#include "features/auth/data/auth_repository_provider.h"

#include "core/platform/secure_store_provider.h"
#include "core/providers/settings_providers.h"

namespace orvo {

const graph::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<AuthRepository>(ref.watch(apiBaseUrlProvider),
                                                ref.watch(secureStoreProvider));
    },
    {.name = "authRepositoryProvider"});

} // namespace orvo
