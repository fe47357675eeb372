pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The keyboard focus indicator of every focusable control: a 2 px light
// violet ring just outside the control, shown while the control has focus
// that came from the keyboard (`visualFocus`). Place it inside the control's
// background and give it the control and the control's corner radius; a
// control inside a card may draw it inside itself (positive margins).
Rectangle {
    id: ring

    required property Item control
    property real controlRadius: 0
    // Shown while true; by default, keyboard focus of the control.
    property bool shown: control.visualFocus ?? false

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: Math.max(0, controlRadius - anchors.margins)
    color: "transparent"
    border.width: 2
    border.color: Theme.lightViolet
    visible: shown
    z: 100
}
