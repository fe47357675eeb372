// Not Bound: Qt 6.4 refuses to load the lyrics view into its Loader ("cannot
// instantiate bound component outside its creation context").
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The full player over the shell: header, cover or lyrics (cross-faded),
// title and artist, seek slider, transport, volume and the like, lyrics,
// queue and share buttons. Under 400 px of height the page scrolls with
// fixed gaps; above, it spreads over the height by weights.
Rectangle {
    id: screen

    property bool showLyrics: false
    // The cover, for the flight from the mini player; hidden while it flies.
    readonly property Item cover: albumArt
    property bool coverInFlight: false
    readonly property bool compact: height < 400
    signal closeRequested()

    objectName: "nowPlayingScreen"
    color: Theme.background

    // The screen covers the window, so Tab and Shift+Tab go round its own
    // controls and never on to the page hidden beneath: Qt's tab chain runs
    // through the whole window, and only popups fence it. The screen itself
    // holds the focus when it opens (Space still plays and pauses); from
    // there the keys go to its first and last controls, not to the chain's
    // start at the window's root.
    KeyNavigation.tab: closeButton
    KeyNavigation.backtab: shareButton

    // Starts with the artwork on every opening.
    onVisibleChanged: if (visible) showLyrics = false

    PlayerViewModel {
        id: viewModel
    }

    Component {
        id: queueSheet
        QueueSheet {}
    }
    Component {
        id: optionsSheet
        TrackOptionsSheet {}
    }
    Component {
        id: lyricsView
        LyricsView {}
    }

    // Swallows clicks and wheel events meant for the page below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    DragHandler {
        target: null
        xAxis.enabled: false
        onActiveChanged: {
            if (!active && centroid.velocity.y > 150)
                screen.closeRequested();
        }
    }

    AppText {
        anchors.centerIn: parent
        visible: !viewModel.hasTrack
        text: L10n.noResultsFound
        textStyle: AppTypography.bodyLarge()
    }

    RowLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 8
        visible: viewModel.hasTrack

        AppIconButton {
            id: closeButton
            objectName: "closeNowPlayingButton"
            iconName: "keyboard_arrow_down"
            iconSize: 32
            iconColor: Theme.textPrimary
            text: L10n.closeNowPlaying
            focus: true
            KeyNavigation.backtab: shareButton
            onClicked: screen.closeRequested()
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: L10n.nowPlaying
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textStyle: AppTypography.titleMedium()
            fontWeight: Font.Bold
        }
        AppIconButton {
            objectName: "nowPlayingOptionsButton"
            iconName: "more_vert"
            iconColor: Theme.textPrimary
            text: L10n.moreOptionsFor.arg(viewModel.title)
            onClicked: optionsSheet.createObject(T.Overlay.overlay, { track: viewModel.track }).open()
        }
    }

    Flickable {
        id: page
        objectName: "nowPlayingPage"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: viewModel.hasTrack
        interactive: screen.compact
        boundsBehavior: Flickable.DragAndOvershootBounds
        contentHeight: screen.compact ? column.implicitHeight + 32 : height
        clip: true

        // Heights of the weighted spaces: what the fixed rows leave, shared
        // by weight (artwork 25, spaces 2, 3, 2, 2, 2, 1, 2).
        readonly property real fixedHeight: info.implicitHeight + slider.implicitHeight
            + controls.implicitHeight + volumeRow.implicitHeight + actions.implicitHeight
        readonly property real unit: Math.max(0, (height - 32 - fixedHeight) / 39)

        function space(weight) {
            return screen.compact ? 16 : weight * unit;
        }

        ColumnLayout {
            id: column
            x: 32
            y: 16
            width: page.width - 64
            spacing: 0

            Item { Layout.preferredHeight: screen.compact ? 0 : page.space(2) }

            Item {
                id: artwork
                Layout.fillWidth: true
                Layout.preferredHeight: screen.compact ? Math.min(width, 300) : 25 * page.unit

                // The soft accent shadow: layers that fade outwards, which
                // every renderer draws (the software one has no blur).
                Repeater {
                    model: 8

                    Rectangle {
                        required property int index

                        anchors.centerIn: albumArt
                        anchors.verticalCenterOffset: 8
                        width: albumArt.width + 6 * (index + 1)
                        height: width
                        radius: albumArt.radius + 3 * (index + 1)
                        color: Theme.withAlpha(Theme.primary, 0.05)
                        opacity: albumArt.opacity
                        visible: albumArt.visible
                    }
                }

                AppImage {
                    id: albumArt
                    objectName: "album_art"
                    anchors.centerIn: parent
                    width: Math.min(parent.width, parent.height, 500)
                    height: width
                    imageUrl: viewModel.coverUrl
                    imageWidth: 500
                    imageHeight: 500
                    radius: 16
                    opacity: screen.showLyrics ? 0 : 1
                    visible: opacity > 0 && !screen.coverInFlight
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                }

                Loader {
                    id: lyrics
                    objectName: "lyricsLoader"
                    anchors.fill: parent
                    // Kept through the fade-out, then released.
                    active: screen.showLyrics || opacity > 0
                    opacity: screen.showLyrics ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                    sourceComponent: lyricsView
                }
            }

            Item { Layout.preferredHeight: page.space(3) }

            ColumnLayout {
                id: info
                Layout.fillWidth: true
                spacing: 8

                AppText {
                    objectName: "nowPlayingTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: viewModel.title
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    textStyle: AppTypography.headlineSmall()
                    fontWeight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
                AppText {
                    objectName: "nowPlayingArtist"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: viewModel.artistName
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textStyle: AppTypography.bodyLarge()
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap

                    TapHandler {
                        onTapped: viewModel.openArtist()
                    }
                }
            }

            Item { Layout.preferredHeight: page.space(2) }

            ProgressBarWidget {
                id: slider
                Layout.fillWidth: true
                viewModel: viewModel
            }

            Item { Layout.preferredHeight: page.space(2) }

            PlayerControls {
                id: controls
                Layout.fillWidth: true
                viewModel: viewModel
            }

            Item { Layout.preferredHeight: page.space(2) }

            RowLayout {
                id: volumeRow
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 300
                Layout.fillWidth: true

                AppIconButton {
                    objectName: "volumeButton"
                    iconName: viewModel.volumeIcon
                    iconSize: 20
                    text: L10n.muteLabel
                    Accessible.checkable: true
                    Accessible.checked: viewModel.volume <= 0
                    onClicked: viewModel.toggleMute()
                }
                AppSlider {
                    objectName: "volumeSlider"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: Math.max(0, Math.min(1, viewModel.volume))
                    Accessible.name: L10n.volumeLabel
                    onMoved: viewModel.setVolume(value)
                }
            }

            Item { Layout.preferredHeight: page.space(1) }

            RowLayout {
                id: actions
                Layout.fillWidth: true

                Item { Layout.fillWidth: true }
                AppIconButton {
                    objectName: "likeButton"
                    enabled: viewModel.likeState !== PlayerViewModel.Loading
                    iconName: viewModel.likeState === PlayerViewModel.Liked ? "favorite" : "favorite_border"
                    iconColor: viewModel.likeState === PlayerViewModel.Liked ? Theme.primary : Theme.textSecondary
                    text: L10n.likeLabel
                    Accessible.checkable: true
                    Accessible.checked: viewModel.likeState === PlayerViewModel.Liked
                    onClicked: viewModel.toggleLike()
                }
                Item { Layout.fillWidth: true }
                AppIconButton {
                    objectName: "lyricsButton"
                    iconName: "mic"
                    iconColor: screen.showLyrics ? Theme.primary : Theme.textSecondary
                    text: L10n.lyricsLabel
                    Accessible.checkable: true
                    Accessible.checked: screen.showLyrics
                    onClicked: screen.showLyrics = !screen.showLyrics
                }
                Item { Layout.fillWidth: true }
                AppIconButton {
                    objectName: "queueButton"
                    iconName: "queue_music"
                    text: L10n.queueLabel
                    onClicked: queueSheet.createObject(T.Overlay.overlay).open()
                }
                Item { Layout.fillWidth: true }
                AppIconButton {
                    id: shareButton
                    objectName: "shareButton"
                    iconName: "share"
                    text: L10n.shareLabel
                    KeyNavigation.tab: closeButton
                }
                Item { Layout.fillWidth: true }
            }

            Item { Layout.preferredHeight: screen.compact ? 0 : page.space(2) }
        }
    }
}
