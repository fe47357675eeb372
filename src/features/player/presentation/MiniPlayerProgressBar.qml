pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The mini player's seek strip: 12 high, a 2-high bar (4 while hovered or
// dragged, with a 10-wide knob at the end of the filled part). A press and
// every horizontal drag step seek to the pointer's place.
Item {
    id: strip

    required property real progress
    // Seeks to a fraction (0.0 to 1.0) of the track.
    signal seekRequested(real fraction)

    readonly property bool isHovering: area.containsMouse
    readonly property bool isDragging: dragged
    property bool dragged: false
    readonly property bool expanded: isHovering || isDragging

    implicitHeight: 12

    function seekAt(x) {
        if (width > 0)
            seekRequested(Math.max(0, Math.min(1, x / width)));
    }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: strip.expanded ? 4 : 2
        color: Theme.track

        Rectangle {
            objectName: "miniProgressFill"
            width: strip.progress * parent.width
            height: parent.height
            color: Theme.primary
        }
    }

    Rectangle {
        visible: strip.expanded
        width: 10
        height: 10
        radius: 5
        x: strip.progress * strip.width - width / 2
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.primary
    }

    // Takes the press, so that seeking does not open the now playing screen.
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        onPressed: mouse => strip.seekAt(mouse.x)
        onPositionChanged: mouse => {
            if (pressed) {
                strip.dragged = true;
                strip.seekAt(mouse.x);
            }
        }
        onReleased: strip.dragged = false
        onCanceled: strip.dragged = false
    }
}
