pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A kind filter of the search page: radius 20 on 0xFF1A1A24; selected, a
// violet border, a violet wash, a check mark and the label in bold light
// violet. Choosing it runs `clicked` whatever its state: a chip never turns
// itself off.
T.AbstractButton {
    id: chip
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property bool selected: false

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 32
    leftPadding: selected ? 8 : 12
    rightPadding: 12
    hoverEnabled: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checked: selected
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 4

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.selected
            name: "check"
            size: 18
            color: Theme.lightViolet
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            wrapMode: Text.NoWrap
            textStyle: AppTypography.labelLarge(chip.selected ? Theme.lightViolet : Theme.textPrimary)
            fontWeight: chip.selected ? Font.Bold : Font.Normal
        }
    }

    background: Rectangle {
        radius: 20
        color: Theme.surfaceRaised
        border.width: 1
        border.color: chip.selected ? Theme.primary : Theme.outline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.primary
            opacity: chip.selected ? 0.3 : chip.pressed ? 0.08 : chip.hovered ? 0.04 : 0
        }
        FocusRing {
            control: chip
            controlRadius: 20
        }
    }
}
