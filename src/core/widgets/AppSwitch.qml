pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvo

// An on/off switch: a violet track when on, grey when off. Tab reaches it;
// Space, Enter and a click toggle it.
Switch {
    id: control

    focusPolicy: Qt.TabFocus
    Accessible.onPressAction: toggle()
    Keys.onReturnPressed: toggle()
    Keys.onEnterPressed: toggle()
    indicator: Rectangle {
        implicitWidth: 44
        implicitHeight: 24
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 12
        color: control.checked ? Theme.primary : Theme.track
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: "white"
        }
        FocusRing {
            control: control
            controlRadius: 12
        }
    }
}
