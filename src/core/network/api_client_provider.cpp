/*
 * Builds the API client from the watched base URL, session and directory, so a change in one of
 * them leads to a new client.
 */
#include "core/network/api_client_provider.h"

#include "core/providers/app_providers.h"
#include "core/providers/session_providers.h"
#include "core/providers/settings_providers.h"

namespace orvo {

const graph::Provider<std::shared_ptr<ApiClient>> apiClientProvider(
    [](graph::Ref &ref) {
        const QString baseUrl = ref.watch(apiBaseUrlProvider);
        SessionAccess session = ref.watch(sessionAccessProvider);
        auto client = ApiClient::create(baseUrl, ref.watch(appDirProvider));
        // The session's two callbacks are installed before the client is handed out.
        client->setTokenSource(std::move(session.token));
        client->setOnUnauthorised(std::move(session.signOut));
        return client;
    },
    {.name = "apiClientProvider"});

} // namespace orvo
