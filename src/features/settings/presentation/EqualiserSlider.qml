pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// One equaliser band: a vertical slider from -12 to +12 dB in 1 dB steps,
// its gain above and its centre below. The arrow keys, Page Up/Down, Home
// and End move it once it has keyboard focus.
T.Slider {
    id: control

    // "1 kHz"
    property string band

    orientation: Qt.Vertical
    from: -12
    to: 12
    stepSize: 1
    snapMode: T.Slider.SnapAlways
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    implicitWidth: 56
    implicitHeight: 200
    topPadding: 28
    bottomPadding: 28
    Accessible.name: band
    Accessible.description: gainText

    readonly property string gainText: (value > 0 ? "+" : "") + Math.round(value) + " dB"

    Keys.onPressed: event => {
        const steps = event.key === Qt.Key_PageUp ? 3 : event.key === Qt.Key_PageDown ? -3 : 0;
        const target = event.key === Qt.Key_Home ? to : event.key === Qt.Key_End ? from : value + steps;
        if (steps === 0 && event.key !== Qt.Key_Home && event.key !== Qt.Key_End)
            return;
        value = Math.max(from, Math.min(to, target));
        moved();
        event.accepted = true;
    }

    FocusRing {
        control: control
        controlRadius: 8
    }

    background: Item {
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            text: control.gainText
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
        }
        Rectangle {
            x: (parent.width - width) / 2
            y: control.topPadding
            width: 4
            height: control.availableHeight
            radius: 2
            color: Theme.track
        }
        // From the 0 dB line to the thumb.
        Rectangle {
            readonly property real zero: control.topPadding + control.availableHeight / 2
            readonly property real thumb: control.topPadding + control.visualPosition * control.availableHeight
            x: (parent.width - width) / 2
            y: Math.min(zero, thumb)
            width: 4
            height: Math.abs(thumb - zero)
            radius: 2
            color: Theme.primary
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            text: control.band
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
        }
    }

    handle: Rectangle {
        x: (control.width - width) / 2
        y: control.topPadding + control.visualPosition * control.availableHeight - height / 2
        width: 14
        height: 14
        radius: 7
        color: Theme.primary
        border.width: control.pressed || control.hovered ? 4 : 0
        border.color: Theme.withAlpha(Theme.primary, 0x29 / 255)
    }
}
