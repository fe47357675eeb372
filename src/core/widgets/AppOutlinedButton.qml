pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The outlined button: violet text, a 1-pixel 0xFF2A2A3A border, radius 12.
AppTextButton {
    outlined: true
    leftPadding: 24
    rightPadding: 24
}
