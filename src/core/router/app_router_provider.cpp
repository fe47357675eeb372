/*
 * Builds the router from the command line's start location and the session's signed-in flag, and
 * lets callers open a page by an optional id.
 */
#include "core/router/app_router_provider.h"

#include "core/providers/session_providers.h"
#include "core/router/app_routes.h"
#include "core/utils/command_line.h"

#include <QCoreApplication>

namespace orvo {

const graph::Provider<QString> initialLocationProvider(
    [](graph::Ref &) {
        const QString location = CommandLine(QCoreApplication::arguments()).initialLocation();
        return location.isEmpty() ? AppRouter::defaultLocation : location;
    },
    {.name = "initialLocationProvider"});

const graph::Provider<std::shared_ptr<AppRouter>> appRouterProvider(
    [](graph::Ref &ref) {
        // The router takes this flag by value when constructed, so only a rebuild, triggered by
        // watching, gives its guard the new one.
        const bool signedIn = ref.watch(signedInProvider);
        // QML may still hold the old router while it switches to the new one.
        return std::shared_ptr<AppRouter>(
            new AppRouter(appRoutes(), ref.watch(initialLocationProvider), signedIn),
            [](AppRouter *router) { router->deleteLater(); });
    },
    {.name = "appRouterProvider"});

void pushIfId(graph::ProviderContainer &container, QString (*location)(const QString &),
              const std::optional<QString> &id)
{
    // Looks the router up at each call, because a kept pointer could be one already replaced.
    if (id && !id->isEmpty())
        container.read(appRouterProvider)->push(location(*id));
}

} // namespace orvo
