pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// Shows one floating snack bar at a time at the bottom of its area for
// 4 seconds; a newer message replaces the one shown. The root view attaches
// it as the global messenger (SnackBarHelper), which calls
// showErrorSnackBar.
Item {
    id: host

    property string message
    property bool error: false
    readonly property bool showing: timer.running

    // The red error bar with its icon, as services raise it.
    function showErrorSnackBar(text) {
        show(String(text), true);
    }
    // The plain bar of screens.
    function showSnackBar(text) {
        show(String(text), false);
    }
    function show(text, isError) {
        host.message = text;
        host.error = isError;
        timer.restart();
    }

    Timer {
        id: timer
        interval: 4000
    }

    Rectangle {
        id: bar
        objectName: "snackBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: row.implicitHeight + 28
        radius: host.error ? 8 : 12
        color: host.error ? Theme.error : Theme.track
        opacity: host.showing ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.message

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
                anchors.verticalCenter: parent.verticalCenter
                visible: host.error
                name: "error"
                color: "white"
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - (errorIcon.visible ? errorIcon.width + row.spacing : 0)
                text: host.message
                textStyle: host.error ? AppTypography.bodyMedium("white") : AppTypography.bodyMedium()
            }
        }
    }
}
