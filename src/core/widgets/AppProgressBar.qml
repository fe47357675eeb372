pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A linear progress indicator: violet on a 0xFF252530 track.
T.ProgressBar {
    id: control

    implicitWidth: 200
    implicitHeight: 4

    background: Rectangle {
        radius: 2
        color: Theme.track
    }

    contentItem: Item {
        clip: true

        Rectangle {
            width: control.indeterminate ? parent.width / 3 : control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.primary

            NumberAnimation on x {
                running: control.indeterminate && control.visible && Motion.animate
                from: -control.width / 3
                to: control.width
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
