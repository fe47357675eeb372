/*
 * Defines the providers whose values start-up makes itself. A start-up that leaves one out gets an
 * error naming that provider instead of running on with a made-up default.
 */
#include "core/providers/app_providers.h"

namespace orvo {

const graph::Provider<std::shared_ptr<QSettings>> sharedPreferencesProvider(
    [](graph::Ref &) -> std::shared_ptr<QSettings> {
        throw NotImplementedError("sharedPreferencesProvider must be overridden in main");
    },
    {.name = "sharedPreferencesProvider"});

const graph::Provider<QString> appDirProvider(
    [](graph::Ref &) -> QString { throw NotImplementedError("appDirProvider must be overridden in main"); },
    {.name = "appDirProvider"});

// The handler type is only forward-declared here, which shared_ptr allows because its deleter is
// fixed where the object is handed over.
const graph::Provider<std::shared_ptr<OrvoAudioHandler>> audioHandlerProvider(
    [](graph::Ref &) -> std::shared_ptr<OrvoAudioHandler> {
        throw NotImplementedError("audioHandlerProvider not initialized in main");
    },
    {.name = "audioHandlerProvider"});

} // namespace orvo
