/*
 * Creates the LRCLIB client from the LRCLIB and web origins in AppConfig, with default timeouts
 * and no dependency on other providers.
 */
#include "features/lyrics/presentation/lyrics_provider.h"

#include "core/utils/app_config.h"

namespace orvo {

const graph::Provider<std::shared_ptr<LrcLibService>> lrcLibServiceProvider(
    [](graph::Ref &) {
        return std::make_shared<LrcLibService>(AppConfig::lrclibOrigin(), AppConfig::webOrigin(),
                                               LrcLibService::Timeouts{});
    },
    {.name = "lrcLibServiceProvider"});

} // namespace orvo
