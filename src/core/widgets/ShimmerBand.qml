pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvo

// ShimmerLoading's band: a diagonal gradient at `value` (-2 to 2 across the
// sweep), drawn on the pixels of `maskSource` only.
Item {
    id: band

    property Item maskSource
    property real value: -2

    LinearGradient {
        id: gradient
        anchors.fill: parent
        visible: false
        start: Qt.point(band.width * band.value, 0)
        end: Qt.point(band.width + band.width * band.value, band.height)
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.surfaceRaised }
            GradientStop { position: 0.5; color: Theme.outline }
            GradientStop { position: 1; color: Theme.surfaceRaised }
        }
    }

    OpacityMask {
        anchors.fill: parent
        source: gradient
        maskSource: band.maskSource
    }
}
