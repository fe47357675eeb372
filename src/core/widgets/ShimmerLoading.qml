pragma ComponentBehavior: Bound
import QtQuick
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
        id: boxes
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

    // The band is drawn by shader effects, which the software renderer does
    // not have: there the boxes stay plain. By address, so that the effects
    // are not even loaded where they cannot draw.
    Loader {
        anchors.fill: parent
        active: shimmer.GraphicsInfo.api !== GraphicsInfo.Unknown
                && shimmer.GraphicsInfo.api !== GraphicsInfo.Software
        source: "ShimmerBand.qml"
        onLoaded: {
            item.maskSource = boxes;
            item.value = Qt.binding(() => shimmer.value);
        }
    }
}
