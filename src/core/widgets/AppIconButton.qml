pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A round icon button (48 x 48 target) with violet touch feedback. It
// draws no text: `text` says what it does, to screen readers.
T.AbstractButton {
    id: control
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property string iconName
    property color iconColor: Theme.textSecondary
    property real iconSize: 24

    implicitWidth: 48
    implicitHeight: 48
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: clicked()
    // Enter activates, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.iconColor
        }
    }

    background: Rectangle {
        radius: width / 2
        color: Theme.withAlpha(Theme.primary, control.pressed ? 0.08 : control.hovered ? 0.04 : 0)

        FocusRing {
            control: control
            controlRadius: width / 2
        }
    }
}
