#include "core/network/api_client_provider.h"

#include "core/providers/app_providers.h"
#include "core/providers/settings_providers.h"
#include "features/auth/data/auth_repository_provider.h"
#include "features/auth/domain/auth_state_provider.h"

namespace orvo {

const graph::Provider<std::shared_ptr<ApiClient>> apiClientProvider(
    [](graph::Ref &ref) {
        const QString baseUrl = ref.watch(apiBaseUrlProvider);
        const std::shared_ptr<AuthRepository> repository = ref.watch(authRepositoryProvider);
        auto client = ApiClient::create(baseUrl, ref.watch(appDirProvider));
        client->setTokenSource([repository] { return repository->getToken(); });
        // Read at the time of the 401, never watched: signing out must not
        // rebuild the client.
        client->setOnUnauthorised(
            [ref]() mutable { return ref.readNotifier(authStateProvider)->logout(); });
        return client;
    },
    {.name = "apiClientProvider"});

} // namespace orvo
