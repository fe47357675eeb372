pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A radio mark: a violet ring and dot when checked, grey ring otherwise.
// It only shows a state: the row around it takes the clicks, the keyboard
// focus and the choice, so the mark never changes by itself.
T.RadioButton {
    id: control

    focusPolicy: Qt.NoFocus
    checkable: false
    // The row is the radio button screen readers meet.
    Accessible.ignored: true

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: false

    indicator: Rectangle {
        anchors.centerIn: parent
        width: 20
        height: 20
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: control.checked ? Theme.primary : Theme.textSecondary

        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: Theme.primary
            visible: control.checked
        }
    }

    background: Rectangle {
        radius: width / 2
        color: Theme.withAlpha(Theme.primary, control.pressed ? 0.08 : control.hovered ? 0.04 : 0)
    }
}
