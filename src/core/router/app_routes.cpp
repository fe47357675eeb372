#include "core/router/app_routes.h"

namespace orvo {

const QList<RouteDefinition> &appRoutes()
{
    using enum RouteNavigator;
    static const QList<RouteDefinition> routes = {
        {QStringLiteral("/home"), shell, {}, {}},
        {QStringLiteral("/search"), shell, {}, {}},
        {QStringLiteral("/library"),
         shell,
         QStringLiteral("features/playlists/presentation/PlaylistsLibraryScreen.qml"),
         {}},
        {QStringLiteral("/track/:id"), shell, {}, {}},
        {QStringLiteral("/album/:id"), shell, {}, {}},
        {QStringLiteral("/artist/:id"), shell, {}, {}},
        {QStringLiteral("/playlist/:id"),
         shell,
         QStringLiteral("features/playlists/presentation/PlaylistDetailScreen.qml"),
         {}},
        {QStringLiteral("/settings"),
         shell,
         QStringLiteral("features/settings/presentation/SettingsScreen.qml"),
         {}},
        {QStringLiteral("/callback"),
         root,
         QStringLiteral("features/spotify/presentation/SpotifyCallbackScreen.qml"),
         {QStringLiteral("code"), QStringLiteral("error")}},
        {QStringLiteral("/create-playlist"), root, {}, {}},
        {QStringLiteral("/login"),
         root,
         QStringLiteral("features/auth/presentation/LoginScreen.qml"),
         {}},
        {QStringLiteral("/register"),
         root,
         QStringLiteral("features/auth/presentation/RegisterScreen.qml"),
         {}},
    };
    return routes;
}

} // namespace orvo
