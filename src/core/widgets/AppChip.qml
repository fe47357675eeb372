pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A choice chip: 0xFF1A1A24, violet when selected, no border, radius 8.
T.AbstractButton {
    id: control
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    checkable: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 32
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.onPressAction: activate()
    // Enter toggles, as Space does.
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    function activate() {
        toggle();
        toggled();
        clicked();
    }

    contentItem: AppText {
        text: control.text
        wrapMode: Text.NoWrap
        verticalAlignment: Text.AlignVCenter
        textStyle: AppTypography.labelLarge(control.checked ? Theme.onPrimary : Theme.textPrimary)
    }

    background: Rectangle {
        radius: 8
        color: control.checked ? Theme.primary : Theme.surfaceRaised

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.primary
            opacity: control.pressed ? 0.08 : control.hovered ? 0.04 : 0
        }
        FocusRing {
            control: control
            controlRadius: 8
        }
    }
}
