pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// One page of a navigator: the shell, the route's screen (given the route's
// parameters as properties), or a temporary page for a route whose screen
// is not there yet.
Item {
    id: routePage

    // An entry of AppRouter.rootPages or shellPages.
    property var page: ({})

    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: {
            if (routePage.page.shell)
                sourceComponent = shellComponent;
            else if (routePage.page.screen)
                setSource(routePage.page.screen, routePage.page.properties);
            else
                sourceComponent = pendingComponent;
        }
    }

    Component {
        id: shellComponent
        AppShell {}
    }

    Component {
        id: pendingComponent
        PendingScreen {
            page: routePage.page
        }
    }
}
