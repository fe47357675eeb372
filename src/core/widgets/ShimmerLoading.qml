pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvo

// An animated loading placeholder: its content (the children, or a
// 0xFF1A1A24 box of boxWidth x boxHeight with `radius`) is painted over,
// on its own pixels only, by a diagonal band that sweeps across every 1.5 s.
Item {
    id: shimmer

    default property alias content: holder.data
    property var boxWidth
    property var boxHeight
    property real radius: 0
    property real value: -2

    implicitWidth: holder.children.length > 0 ? holder.childrenRect.width : (boxWidth ?? 0)
    implicitHeight: holder.children.length > 0 ? holder.childrenRect.height : (boxHeight ?? 0)
    Accessible.ignored: true

    NumberAnimation on value {
        from: -2
        to: 2
        duration: 1500
        easing.type: Easing.InOutSine
        loops: Animation.Infinite
        running: shimmer.visible && Motion.animate
    }

    Item {
        id: source
        anchors.fill: parent

        Item {
            id: holder
            anchors.fill: parent
        }
        Rectangle {
            anchors.fill: parent
            visible: holder.children.length === 0
            radius: shimmer.radius
            color: Theme.surfaceRaised
        }
    }

    LinearGradient {
        id: band
        anchors.fill: parent
        visible: false
        start: Qt.point(shimmer.width * shimmer.value, 0)
        end: Qt.point(shimmer.width + shimmer.width * shimmer.value, shimmer.height)
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.surfaceRaised }
            GradientStop { position: 0.5; color: Theme.outline }
            GradientStop { position: 1; color: Theme.surfaceRaised }
        }
    }

    OpacityMask {
        anchors.fill: parent
        source: band
        maskSource: source
    }
}
