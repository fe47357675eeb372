#pragma once

#include <QString>
#include <QStringList>

namespace orvo {

// Where a route's page lives: inside the shell (with the navigation bar and
// the mini player) or on the root navigator, covering the whole window.
enum class RouteNavigator { shell, root };

// One entry of the route table.
struct RouteDefinition {
    // "/album/:id": segments starting with ':' are path parameters.
    QString pattern;
    RouteNavigator navigator = RouteNavigator::shell;
    // The screen's QML file inside the Orvo module
    // ("features/auth/presentation/LoginScreen.qml").
    QString screen;
    // Query parameters handed to the screen. Path parameters always are;
    // each becomes an initial property of the same name (":id" as routeId,
    // since "id" cannot be a QML property).
    QStringList screenQueryParams;
};

} // namespace orvo
