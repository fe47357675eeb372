pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A slider: 4-pixel track (violet active, 0xFF252530 inactive), violet thumb
// of radius 6 with a violet overlay (alpha 0x29, radius 16) while touched.
T.Slider {
    id: control
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    implicitWidth: 200
    implicitHeight: 32
    leftPadding: 16
    rightPadding: 16
    hoverEnabled: true
    // Screen readers take the range from these names.
    readonly property real minimumValue: from
    readonly property real maximumValue: to

    FocusRing {
        control: control
        controlRadius: 8
    }

    background: Item {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 4

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Theme.track
        }
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.primary
        }
    }

    handle: Item {
        x: control.leftPadding + control.visualPosition * control.availableWidth - width / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 32
        height: 32

        Rectangle {
            anchors.centerIn: parent
            width: 32
            height: 32
            radius: 16
            color: Theme.withAlpha(Theme.primary, 0x29 / 255)
            visible: control.pressed || control.hovered
        }
        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            color: Theme.primary
        }
    }
}
