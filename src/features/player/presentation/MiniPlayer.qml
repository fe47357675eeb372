pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The bar at the bottom of the shell while a track is current: seek strip,
// cover, title and artist, volume and the transport buttons. A tap outside
// the buttons or a fast upward swipe opens the now playing screen.
Item {
    id: miniPlayer

    // The cover, for the transition into the now playing screen.
    readonly property Item cover: coverImage
    signal openRequested()

    implicitHeight: viewModel.hasTrack ? 64 : 0
    visible: viewModel.hasTrack
    // The bar itself is a Tab stop that opens the now playing screen.
    activeFocusOnTab: true
    Keys.onReturnPressed: openRequested()
    Keys.onEnterPressed: openRequested()
    Keys.onSpacePressed: openRequested()
    Accessible.role: Accessible.Button
    Accessible.name: L10n.openNowPlaying.arg(viewModel.title).arg(viewModel.artistName)
    Accessible.onPressAction: openRequested()

    PlayerViewModel {
        id: viewModel
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.outline
        }

        FocusRing {
            control: miniPlayer
            anchors.margins: 3
            shown: miniPlayer.activeFocus
        }
    }

    // Under everything else: what the buttons do not take opens the screen.
    TapHandler {
        onTapped: miniPlayer.openRequested()
    }
    DragHandler {
        id: swipe
        target: null
        xAxis.enabled: false
        onActiveChanged: {
            if (!active && centroid.velocity.y < -150)
                miniPlayer.openRequested();
        }
    }

    MiniPlayerProgressBar {
        objectName: "miniProgressBar"
        anchors.top: parent.top
        anchors.topMargin: -6
        anchors.left: parent.left
        anchors.right: parent.right
        progress: viewModel.progress
        onSeekRequested: fraction => viewModel.seekToFraction(fraction)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 4
        spacing: 12

        AppImage {
            id: coverImage
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            imageUrl: viewModel.coverUrl
            imageWidth: 42
            imageHeight: 42
            radius: 6
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            AppText {
                objectName: "miniPlayerTitle"
                Layout.fillWidth: true
                text: viewModel.title
                textStyle: AppTypography.bodyLarge()
                fontWeight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
            AppText {
                objectName: "miniPlayerArtist"
                Layout.fillWidth: true
                text: viewModel.artistName
                textStyle: AppTypography.bodySmall(Theme.textSecondary)
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
        }

        AppIconButton {
            objectName: "miniVolumeButton"
            implicitWidth: 36
            implicitHeight: 36
            iconName: viewModel.volumeIcon
            iconSize: 20
            text: L10n.muteLabel
            Accessible.checkable: true
            Accessible.checked: viewModel.volume <= 0
            onClicked: viewModel.toggleMute()
        }
        AppSlider {
            objectName: "miniVolumeSlider"
            Layout.preferredWidth: 80
            leftPadding: 6
            rightPadding: 6
            from: 0
            to: 1
            value: Math.max(0, Math.min(1, viewModel.volume))
            Accessible.name: L10n.volumeLabel
            onMoved: viewModel.setVolume(value)
        }

        AppIconButton {
            objectName: "miniShuffleButton"
            implicitWidth: 36
            implicitHeight: 36
            iconName: "shuffle"
            iconSize: 22
            iconColor: viewModel.shuffle ? Theme.primary : Theme.textSecondary
            text: L10n.shuffleLabel
            Accessible.checkable: true
            Accessible.checked: viewModel.shuffle
            onClicked: viewModel.toggleShuffle()
        }
        AppIconButton {
            objectName: "miniPreviousButton"
            implicitWidth: 36
            implicitHeight: 36
            iconName: "skip_previous"
            iconSize: 22
            iconColor: Theme.textPrimary
            text: L10n.previousTrack
            onClicked: viewModel.skipToPrevious()
        }
        AppIconButton {
            objectName: "miniPlayPauseButton"
            implicitWidth: 36
            implicitHeight: 36
            iconName: viewModel.playing ? "pause" : "play_arrow"
            iconSize: 30
            iconColor: Theme.textPrimary
            text: viewModel.playing ? L10n.pauseLabel : L10n.playLabel
            onClicked: viewModel.togglePlay()
        }
        AppIconButton {
            objectName: "miniNextButton"
            implicitWidth: 36
            implicitHeight: 36
            iconName: "skip_next"
            iconSize: 22
            iconColor: Theme.textPrimary
            text: L10n.nextTrack
            onClicked: viewModel.skipToNext()
        }
        AppIconButton {
            objectName: "miniRepeatButton"
            implicitWidth: 36
            implicitHeight: 36
            iconName: viewModel.repeatMode === "one" ? "repeat_one" : "repeat"
            iconSize: 22
            iconColor: viewModel.repeatMode === "off" ? Theme.textSecondary : Theme.primary
            text: viewModel.repeatMode === "one" ? L10n.repeatOneLabel : L10n.repeatLabel
            Accessible.checkable: true
            Accessible.checked: viewModel.repeatMode !== "off"
            onClicked: viewModel.cycleRepeat()
        }
    }
}
