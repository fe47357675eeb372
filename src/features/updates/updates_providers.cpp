/*
 * Creates the update notifier with the platform's environment.
 */
#include "features/updates/updates_providers.h"

#include "core/providers/settings_providers.h"

namespace orvo {

const graph::StateNotifierProvider<UpdateNotifier> updateProvider(
    [](graph::Ref &ref) {
        // The lambda keeps its own ref, so the base URL is looked up at each call, not fixed here.
        return std::make_shared<UpdateNotifier>(UpdateEnvironment::forPlatform(
            [ref]() mutable { return ref.read(apiBaseUrlProvider); }));
    },
    {.name = "updateProvider"});

} // namespace orvo
