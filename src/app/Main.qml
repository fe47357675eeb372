pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

ApplicationWindow {
    id: window
    title: "Orvo"
    width: 1280
    height: 800
    visible: true
    color: "#0A0A0F"

    Text {
        anchors.centerIn: parent
        text: "Orvo"
        color: "#FFFFFF"
        font.pixelSize: 32
    }
}
