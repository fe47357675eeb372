/*
 * Defines the table that AppRouter searches from top to bottom to find the screen for a location.
 * Each entry gives the pattern, the navigator, the QML file and the query parameters passed to the
 * screen, in that order. The router relies on some entries: "/home" is its fallback and "/login"
 * the target of its sign-in redirect.
 */
#include "core/router/app_routes.h"

namespace orvo {

// The list is built on the first call and shared by later ones.
const QList<RouteDefinition> &appRoutes()
{
    using enum RouteNavigator;
    // Root entries cover the whole window, shell entries keep the navigation bar and mini player.
    // Only "/callback" passes query parameters on to its screen as properties.
    static const QList<RouteDefinition> routes = {
        {QStringLiteral("/home"),
         shell,
         QStringLiteral("features/home/presentation/HomeScreen.qml"),
         {}},
        {QStringLiteral("/search"),
         shell,
         QStringLiteral("features/search/presentation/SearchScreen.qml"),
         {}},
        {QStringLiteral("/library"),
         shell,
         QStringLiteral("features/playlists/presentation/PlaylistsLibraryScreen.qml"),
         {}},
        {QStringLiteral("/track/:id"),
         shell,
         QStringLiteral("features/tracks/presentation/TrackDetailScreen.qml"),
         {}},
        {QStringLiteral("/album/:id"),
         shell,
         QStringLiteral("features/albums/presentation/AlbumDetailScreen.qml"),
         {}},
        {QStringLiteral("/artist/:id"),
         shell,
         QStringLiteral("features/artists/presentation/ArtistDetailScreen.qml"),
         {}},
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
        {QStringLiteral("/create-playlist"),
         root,
         QStringLiteral("features/playlists/presentation/PlaylistCreateScreen.qml"),
         {}},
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
