pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvo

// The cover of a playlist without one: violet at the top left to cyan at
// the bottom right, with a white note.
Item {
    id: root

    property real radius: 0
    property real iconSize: 48

    LinearGradient {
        anchors.fill: parent
        start: Qt.point(0, 0)
        end: Qt.point(root.width, root.height)
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.primary }
            GradientStop { position: 1; color: Theme.secondary }
        }
        source: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
        }
    }
    AppIcon {
        anchors.centerIn: parent
        name: "music_note"
        size: root.iconSize
        color: "white"
    }
}
