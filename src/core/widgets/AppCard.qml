pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// A flat card: 0xFF1A1A24, radius 16, content clipped to its shape.
Rectangle {
    radius: 16
    color: Theme.surfaceRaised
    clip: true
}
