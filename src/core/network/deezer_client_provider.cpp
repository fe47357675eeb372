/*
 * Watches the API client provider, so a new API client brings a new relay client.
 */
#include "core/network/deezer_client_provider.h"

#include "core/network/api_client_provider.h"

namespace orvo {

const graph::Provider<std::shared_ptr<DeezerClient>> deezerClientProvider(
    [](graph::Ref &ref) { return std::make_shared<DeezerClient>(ref.watch(apiClientProvider)); },
    {.name = "deezerClientProvider"});

} // namespace orvo
