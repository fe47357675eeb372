pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The root of the program's views: the root navigator of the current
// router, the global snack-bar host, and below every page the red
// "Hors connexion" strip while the machine is offline.
Rectangle {
    id: app

    color: Theme.background

    OrvoAppViewModel {
        id: viewModel
    }

    Navigator {
        id: rootNavigator
        objectName: "rootNavigator"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: offlineBanner.top
        focus: true
        pages: Router.current ? Router.current.rootPages : []
    }

    SnackBarHost {
        id: snackBars
        objectName: "snackBarHost"
        anchors.fill: rootNavigator
        messenger: viewModel.messenger
        // Above the shell's navigation bar and mini player.
        bottomInset: rootNavigator.currentItem?.overlayInset ?? 0
    }

    Rectangle {
        id: offlineBanner
        objectName: "offlineBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: viewModel.offline
        height: visible ? bannerText.implicitHeight + 8 : 0
        color: Theme.error

        Text {
            id: bannerText
            anchors.centerIn: parent
            text: "Hors connexion"
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
        }
    }
}
