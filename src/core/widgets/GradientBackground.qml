pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Orvo

// A slowly moving gradient behind its children, on the page background: the
// first colour at 12 %, the page background, the last colour at 8 %,
// sweeping from corner to corner and back every 8 seconds. Each step
// repaints the whole window (about 5 ms on the software renderer), so the
// sweep moves one step a second rather than at the display rate: an eighth
// of the way, a shade or two at these faint colours.
Item {
    id: root

    default property alias content: holder.data
    property list<color> colors: [Theme.background, Theme.surfaceRaised, Theme.background]
    property real t: 0

    Timer {
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: root.visible && Motion.animate
        // From the clock, so that a stop and restart does not jump back.
        onTriggered: {
            const phase = (Date.now() % 16000) / 8000
            root.t = phase <= 1 ? phase : 2 - phase
        }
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
                // Composed over the page background here, once, rather than
                // blended by the renderer over every pixel at every step.
                GradientStop {
                    position: 0
                    color: Qt.tint(Theme.background, Theme.withAlpha(
                                       root.colors.length > 0 ? root.colors[0] : Theme.background, 0.12))
                }
                GradientStop { position: 0.5; color: Theme.background }
                GradientStop {
                    position: 1
                    color: Qt.tint(Theme.background, Theme.withAlpha(
                                       root.colors.length > 0 ? root.colors[root.colors.length - 1]
                                                              : Theme.background, 0.08))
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
