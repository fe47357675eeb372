pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// Shows one floating snack bar at a time at the bottom of its area, above
// `bottomInset` (the navigation bar and mini player of the shell), for the
// snack bar's duration; a newer one replaces the one shown. It shows what
// `messenger` raises.
Item {
    id: host

    property SnackBarHelper messenger
    // Height at the bottom of the area the bar stays above.
    property real bottomInset: 0

    property snackBar current
    readonly property bool showing: timer.running

    function show(next) {
        host.current = next;
        timer.interval = next.durationMs;
        timer.restart();
    }

    Connections {
        target: host.messenger
        function onSnackBarRequested(next) {
            host.show(next);
        }
    }

    Timer {
        id: timer
        objectName: "snackBarTimer"
    }

    Rectangle {
        id: bar
        objectName: "snackBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: host.bottomInset + 16
        height: row.implicitHeight + 28
        radius: host.current.error ? 8 : 12
        color: host.current.color
        opacity: host.showing ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.current.text

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }

        Row {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            AppIcon {
                id: errorIcon
                objectName: "snackBarErrorIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: host.current.error
                name: "error_outline"
                color: "white"
            }
            AppText {
                objectName: "snackBarText"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - (errorIcon.visible ? errorIcon.width + row.spacing : 0)
                text: host.current.text
                // White on a coloured bar, the main text colour on the plain one.
                textStyle: AppTypography.bodyMedium(Qt.colorEqual(host.current.color, Theme.track)
                                                    ? Theme.textPrimary : "white")
            }
        }
    }
}
