pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The loading placeholder of a track card.
Item {
    implicitWidth: 140 + 16
    implicitHeight: 140 + 8 + 14 + 4 + 12

    ShimmerLoading {
        boxWidth: 140
        boxHeight: 140
        radius: 12
    }
    ShimmerLoading {
        y: 148
        boxWidth: 100
        boxHeight: 14
        radius: 4
    }
    ShimmerLoading {
        y: 166
        boxWidth: 60
        boxHeight: 12
        radius: 4
    }
}
