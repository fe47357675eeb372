pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// Pull-to-refresh for a list: pulling the list down past the threshold and
// letting go asks for a refresh; the violet spinner on 0xFF252530 shows
// while pulling and while the refresh runs. Put it beside the list.
Item {
    id: pull

    required property Flickable list
    property bool refreshing: false
    property real threshold: 64

    signal refreshRequested

    readonly property real overshoot: Math.max(0, -list.verticalOvershoot)

    anchors.top: list.top
    anchors.horizontalCenter: list.horizontalCenter
    width: 40
    height: 40
    z: 10
    visible: refreshing || overshoot > 0

    Connections {
        target: pull.list
        function onDragEnded() {
            if (pull.overshoot >= pull.threshold && !pull.refreshing)
                pull.refreshRequested();
        }
    }

    Rectangle {
        objectName: "refreshIndicator"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: pull.refreshing ? 16 : Math.min(pull.overshoot, pull.threshold) / 2
        width: 40
        height: 40
        radius: 20
        color: Theme.track

        AppBusyIndicator {
            anchors.centerIn: parent
            width: 24
            height: 24
            strokeWidth: 2.5
            running: pull.refreshing
        }
    }
}
