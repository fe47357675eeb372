/*
 * Rebuilds the relay client, and with it the limiter, whenever the API client changes.
 */
#include "core/network/qobuz_client_provider.h"

#include "core/network/api_client_provider.h"

namespace orvo {

const graph::Provider<std::shared_ptr<QobuzClient>> qobuzClientProvider(
    [](graph::Ref &ref) { return std::make_shared<QobuzClient>(ref.watch(apiClientProvider)); },
    {.name = "qobuzClientProvider"});

} // namespace orvo
