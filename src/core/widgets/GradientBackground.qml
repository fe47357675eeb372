pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Orvo

// A slowly moving gradient behind its children: the first colour at 12 %,
// the page background, the last colour at 8 %, sweeping from corner to
// corner and back every 8 seconds.
Item {
    id: root

    default property alias content: holder.data
    property list<color> colors: [Theme.background, Theme.surfaceRaised, Theme.background]
    property real t: 0

    SequentialAnimation on t {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 0; to: 1; duration: 8000 }
        NumberAnimation { from: 1; to: 0; duration: 8000 }
    }

    Shape {
        anchors.fill: parent
        Accessible.ignored: true
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: root.width * root.t
                y1: 0
                x2: root.width * (1 - root.t)
                y2: root.height
                GradientStop {
                    position: 0
                    color: Theme.withAlpha(root.colors.length > 0 ? root.colors[0] : Theme.background, 0.12)
                }
                GradientStop { position: 0.5; color: Theme.background }
                GradientStop {
                    position: 1
                    color: Theme.withAlpha(root.colors.length > 0 ? root.colors[root.colors.length - 1]
                                                                  : Theme.background, 0.08)
                }
            }
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
