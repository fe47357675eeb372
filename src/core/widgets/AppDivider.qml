pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// A 1-pixel divider in 0xFF2A2A3A.
Rectangle {
    implicitHeight: 1
    implicitWidth: 1
    color: Theme.outline
}
