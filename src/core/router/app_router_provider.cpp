#include "core/router/app_router_provider.h"

#include "core/router/app_routes.h"
#include "features/auth/domain/auth_state_provider.h"

#include <QCoreApplication>

namespace orvo {

const graph::Provider<QString> initialLocationProvider(
    [](graph::Ref &) {
        const QStringList arguments = QCoreApplication::arguments();
        const QString first = arguments.value(1);
        return first.startsWith(QLatin1Char('/')) ? first : AppRouter::defaultLocation;
    },
    {.name = "initialLocationProvider"});

const graph::Provider<std::shared_ptr<AppRouter>> appRouterProvider(
    [](graph::Ref &ref) {
        const bool signedIn = ref.watch(authStateProvider);
        // QML may still hold the old router while it switches to the new one.
        return std::shared_ptr<AppRouter>(
            new AppRouter(appRoutes(), ref.watch(initialLocationProvider), signedIn),
            [](AppRouter *router) { router->deleteLater(); });
    },
    {.name = "appRouterProvider"});

} // namespace orvo
