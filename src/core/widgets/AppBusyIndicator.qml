pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Orvo

// An indeterminate circular progress indicator: a violet arc that turns.
Item {
    id: indicator

    property color color: Theme.primary
    property real strokeWidth: 4
    property bool running: visible

    implicitWidth: 36
    implicitHeight: 36
    Accessible.role: Accessible.Indicator
    // Multisampled on the GPU only, as the icons are.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4

    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: indicator.color
            strokeWidth: indicator.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: indicator.width / 2
                centerY: indicator.height / 2
                radiusX: (indicator.width - indicator.strokeWidth) / 2
                radiusY: (indicator.height - indicator.strokeWidth) / 2
                startAngle: -90
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: indicator.running && Motion.animate
        }
    }
}
