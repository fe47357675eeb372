// Not Bound: the list's header, footer and row components are made by the
// list outside the context they are declared in.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// An album: cover, artist, year, play and shuffle, and its tracks.
Rectangle {
    id: screen

    required property string routeId

    color: Theme.background

    // The header's cover, shared with the album card the page was opened from.
    property Item headerCover

    // In every state, not only once the album shows.
    Keys.onEscapePressed: Router.pop("/home")

    // Called by the navigator when the page is popped.
    function leaving() {
        if (headerCover)
            CoverTransitions.leave("album_cover_" + routeId, headerCover);
    }

    AlbumDetailViewModel {
        id: viewModel
        albumId: screen.routeId
    }

    PageStateView {
        id: pageView
        // Holds the page's keys (Escape, F5) while the content is not shown.
        focus: visible
        anchors.fill: parent
        pageState: viewModel.pageState
        notFoundText: "Album not found"
        onRetryRequested: viewModel.refresh()
    }

    CollapsedBar {
        list: trackList
        title: viewModel.title
    }

    PullToRefresh {
        list: trackList
        refreshing: viewModel.pageState.refreshing
        onRefreshRequested: viewModel.refresh()
    }

    ListView {
        id: trackList
        objectName: "albumTracks"
        anchors.fill: parent
        visible: pageView.showsContent
        focus: visible
        model: viewModel.tracks
        reuseItems: true
        boundsBehavior: Flickable.DragOverBounds
        keyNavigationEnabled: true
        activeFocusOnTab: true
        Accessible.role: Accessible.List
        Accessible.name: viewModel.title
        Accessible.description: L10n.trackCountLabel(count)
        ScrollBar.vertical: AppScrollBar {}
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F5) {
                viewModel.refresh();
                event.accepted = true;
            }
        }

        header: Column {
            width: trackList.width

            CollapsingHeader {
                width: parent.width
                list: trackList
                title: viewModel.title

                AppImage {
                    id: headerCover

                    readonly property string tag: "album_cover_" + screen.routeId

                    function land() {
                        CoverTransitions.arrive(tag, headerCover, 0);
                    }

                    anchors.fill: parent
                    imageUrl: viewModel.coverUrl
                    imageWidth: parent.width
                    imageHeight: 300
                    // The card's cover lands here once the album shows.
                    Component.onCompleted: {
                        screen.headerCover = headerCover;
                        if (visible)
                            Qt.callLater(land);
                    }
                    onVisibleChanged: if (visible) Qt.callLater(land)
                }
            }
            ColumnLayout {
                x: 16
                width: parent.width - 32
                spacing: 0

                CatalogueRow {
                    id: artistRow
                    objectName: "albumArtistRow"
                    Layout.topMargin: 16
                    Layout.fillWidth: true
                    leftPadding: 0
                    leadingSize: 32
                    title: viewModel.artistName !== "" ? viewModel.artistName : "Unknown Artist"
                    onClicked: viewModel.openArtist()
                    KeyNavigation.tab: playButton

                    Rectangle {
                        anchors.fill: parent
                        radius: 16
                        color: Theme.surfaceRaised
                        AppIcon {
                            anchors.centerIn: parent
                            name: "person"
                            size: 18
                        }
                    }
                }
                AppText {
                    objectName: "albumYearLine"
                    Layout.topMargin: 8
                    text: viewModel.yearLine
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                }
                RowLayout {
                    Layout.topMargin: 16
                    Layout.bottomMargin: 16
                    Layout.fillWidth: true
                    spacing: 16

                    AppButton {
                        id: playButton
                        objectName: "albumPlayButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Play"
                        iconName: "play_arrow"
                        onClicked: viewModel.play()
                    }
                    AppOutlinedButton {
                        objectName: "albumShuffleButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Shuffle"
                        iconName: "shuffle"
                        onClicked: viewModel.shuffle()
                    }
                    DownloadButton {
                        tracks: viewModel.allTracks
                        entityId: viewModel.albumId
                        entityType: "album"
                    }
                }
            }
        }

        delegate: TrackTile {
            required property int index
            required property int number

            objectName: "albumTrack_" + index
            // Pooled rows stay out of the accessibility tree.
            ListView.onPooled: visible = false
            ListView.onReused: visible = true
            width: ListView.view.width
            focus: ListView.isCurrentItem
            indexLabel: String(number)
            isPlaying: false
            onClicked: viewModel.playFrom(index)
        }

        footer: Item {
            width: trackList.width
            height: (trackList.count === 0 ? 100 : 0) + 100

            AppBusyIndicator {
                objectName: "albumTracksSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 32
                width: 36
                height: 36
                visible: trackList.count === 0
            }
        }
    }
}
