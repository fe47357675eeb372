pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The large transport row of the now playing screen: shuffle, previous, a
// round play/pause button on the accent gradient, next, repeat.
RowLayout {
    id: controls

    required property PlayerViewModel viewModel

    spacing: 0

    Item { Layout.fillWidth: true }
    AppIconButton {
        objectName: "shuffleButton"
        iconName: "shuffle"
        iconColor: controls.viewModel.shuffle ? Theme.primary : Theme.textSecondary
        text: L10n.shuffleLabel
        Accessible.checkable: true
        Accessible.checked: controls.viewModel.shuffle
        onClicked: controls.viewModel.toggleShuffle()
    }
    Item { Layout.fillWidth: true }
    AppIconButton {
        objectName: "previousButton"
        iconName: "skip_previous"
        iconSize: 36
        iconColor: Theme.textPrimary
        text: L10n.previousTrack
        onClicked: controls.viewModel.skipToPrevious()
    }
    Item { Layout.fillWidth: true }
    AppIconButton {
        id: playPause
        objectName: "playPauseButton"
        implicitWidth: 72
        implicitHeight: 72
        iconName: controls.viewModel.playing ? "pause" : "play_arrow"
        iconSize: 40
        iconColor: "white"
        text: controls.viewModel.playing ? L10n.pauseLabel : L10n.playLabel
        background: Rectangle {
            radius: width / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.primary }
                GradientStop { position: 1; color: Theme.secondary }
            }
            FocusRing {
                control: playPause
                controlRadius: width / 2
            }
        }
        onClicked: controls.viewModel.togglePlay()
    }
    Item { Layout.fillWidth: true }
    AppIconButton {
        objectName: "nextButton"
        iconName: "skip_next"
        iconSize: 36
        iconColor: Theme.textPrimary
        text: L10n.nextTrack
        onClicked: controls.viewModel.skipToNext()
    }
    Item { Layout.fillWidth: true }
    AppIconButton {
        objectName: "repeatButton"
        iconName: controls.viewModel.repeatMode === "one" ? "repeat_one" : "repeat"
        iconColor: controls.viewModel.repeatMode === "off" ? Theme.textSecondary : Theme.primary
        text: controls.viewModel.repeatMode === "one" ? L10n.repeatOneLabel : L10n.repeatLabel
        Accessible.checkable: true
        Accessible.checked: controls.viewModel.repeatMode !== "off"
        onClicked: controls.viewModel.cycleRepeat()
    }
    Item { Layout.fillWidth: true }
}
