// Not Bound: the page components are instantiated by StackView and Loader,
// outside the context they are declared in.
import QtQuick
import Orvo

// One page of a navigator: the shell or the route's screen (given the
// route's parameters as properties). A focus scope: the page's own first field takes focus
// when the page is shown.
FocusScope {
    id: routePage

    // An entry of AppRouter.rootPages or shellPages.
    property var page: ({})
    // By address, not by type: the shell holds navigators of RoutePages.
    readonly property url shellUrl: "qrc:/qt/qml/Orvo/features/shell/presentation/AppShell.qml"
    // Height at the bottom that floating content (snack bars) stays above.
    readonly property real overlayInset: loader.item?.overlayInset ?? 0
    // The route's screen (or the shell), once loaded.
    readonly property Item screen: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: {
            if (routePage.page.shell)
                source = routePage.shellUrl;
            else
                setSource(routePage.page.screen, routePage.page.properties);
        }
    }
}
