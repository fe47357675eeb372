// Not Bound: the list makes its header and footer outside the context they
// are declared in.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The playlist page: a collapsing header over the cover, the information
// block with play, shuffle and download, and the track list, where rows are
// dragged to a new place (handle, or Alt+Up / Alt+Down) and swiped away
// (or removed with Delete after a confirmation).
Rectangle {
    id: screen

    // The route's parameter.
    property string routeId

    readonly property string title: pageModel.isLikedPlaylist ? L10n.likedTracks : pageModel.name

    color: Theme.background

    PlaylistDetailViewModel {
        id: pageModel
        playlistId: screen.routeId
    }

    function goBack() {
        Router.pop("/library");
    }

    PageStateView {
        id: pageView
        // Holds the page's keys (Escape, F5) while the content is not shown.
        focus: visible
        anchors.fill: parent
        pageState: pageModel.pageState
        errorMessage: L10n.somethingWentWrong + ": " + pageModel.pageState.errorText
        notFoundText: "Playlist not found"
        onRetryRequested: pageModel.refresh()
    }

    ListView {
        id: trackList
        objectName: "playlistTrackList"
        anchors.fill: parent
        visible: pageView.showsContent
        clip: true
        focus: visible
        model: pageModel.tracks
        reuseItems: true
        cacheBuffer: 320
        keyNavigationEnabled: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        currentIndex: -1
        Accessible.role: Accessible.List
        Accessible.name: screen.title
        Accessible.description: L10n.trackCountLabel(count)
        ScrollBar.vertical: AppScrollBar {}

        // The row being dragged and where it would land.
        property int dragFrom: -1
        property int dropAt: -1

        header: headerComponent
        footer: footerComponent

        delegate: PlaylistTrackRow {
            list: trackList
            viewModel: pageModel
            onRemoveRequested: row => removeDialog.ask(row)
        }

        // Where a dragged row would land.
        Rectangle {
            objectName: "dropIndicator"
            visible: trackList.dragFrom >= 0 && trackList.dropAt >= 0
            x: 16
            width: trackList.width - 32
            height: 2
            color: Theme.primary
            y: {
                const item = trackList.itemAtIndex(trackList.dropAt);
                if (!item)
                    return -10;
                const below = trackList.dropAt > trackList.dragFrom;
                return item.y - trackList.contentY + (below ? item.height : 0) - 1;
            }
        }
    }

    PullToRefresh {
        list: trackList
        refreshing: pageModel.pageState.refreshing
        onRefreshRequested: pageModel.refresh()
    }

    Component {
        id: headerComponent
        PlaylistHeader {
            width: trackList.width
            viewModel: pageModel
            title: screen.title
            pull: Math.max(0, trackList.originY - trackList.contentY)
        }
    }

    Component {
        id: footerComponent
        Item {
            width: trackList.width
            height: (trackList.count === 0 ? emptyBlock.implicitHeight + 64 : 0) + 100

            ColumnLayout {
                id: emptyBlock
                objectName: "playlistEmpty"
                visible: trackList.count === 0
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.topMargin: 32
                spacing: 16

                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "music_off"
                    size: 64
                    color: Theme.textHint
                }
                AppText {
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.playlistEmpty
                    textStyle: AppTypography.bodyLarge()
                    color: Theme.textSecondary
                }
                AppButton {
                    objectName: "discoverButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.discover
                    onClicked: Router.push("/search")
                }
            }
        }
    }

    CollapsedBar {
        list: trackList
        visible: pageModel.pageState.status !== PageState.Loading
        title: screen.title
        titleStyle: AppTypography.titleLarge()
        backFallback: "/library"

        Row {
            visible: pageView.showsContent

            AppIconButton {
                objectName: "shareButton"
                visible: pageModel.isPublic
                iconName: "share"
                iconColor: Theme.textPrimary
                text: L10n.shareLabel
                onClicked: pageModel.share()
            }
            AppIconButton {
                id: menuButton
                objectName: "playlistMenuButton"
                visible: !pageModel.isLikedPlaylist
                iconName: "more_vert"
                iconColor: Theme.textPrimary
                text: L10n.moreOptions
                onClicked: menu.open()

                Menu {
                    id: menu
                    y: menuButton.height
                    x: menuButton.width - width
                    background: Rectangle {
                        implicitWidth: 220
                        radius: 12
                        color: Theme.surfaceRaised
                    }
                    MenuItem {
                        objectName: "editPlaylistItem"
                        text: L10n.editPlaylist
                        contentItem: MenuEntry {
                            iconName: "edit"
                            text: L10n.editPlaylist
                        }
                        onTriggered: editDialog.openFor(pageModel.name, pageModel.isPublic)
                    }
                    MenuItem {
                        objectName: "deletePlaylistItem"
                        text: L10n.deletePlaylistTitle
                        contentItem: MenuEntry {
                            iconName: "delete"
                            text: L10n.deletePlaylistTitle
                            color: Theme.error
                        }
                        onTriggered: deleteDialog.open()
                    }
                }
            }
        }
    }

    Keys.onEscapePressed: screen.goBack()

    // The same confirmation for Delete on a focused row.
    ConfirmDialog {
        id: removeDialog
        objectName: "removeTrackDialog"
        title: "Remove track"
        message: "Remove this track from the playlist?"
        confirmText: "Remove"
        confirmObjectName: "removeTrackConfirm"

        property int row: -1
        function ask(row) {
            removeDialog.row = row;
            open();
        }
        onConfirmed: {
            pageModel.removeTrack(removeDialog.row);
            trackList.forceActiveFocus();
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deletePlaylistDialog"
        title: L10n.deletePlaylistTitle
        message: L10n.deletePlaylistConfirm + "\n\n\"" + pageModel.name + "\""
        confirmText: L10n.deleteLabel
        confirmObjectName: "deletePlaylistConfirm"
        filledConfirm: true
        onConfirmed: pageModel.deletePlaylist()
    }

    PlaylistEditDialog {
        id: editDialog
        parent: T.Overlay.overlay
        onSaveRequested: (name, isPublic) => {
            if (pageModel.save(name, isPublic))
                editDialog.close();
        }
    }

    component MenuEntry: RowLayout {
        property string iconName
        property string text
        property color color: Theme.textPrimary
        spacing: 12
        AppIcon {
            name: parent.iconName
            size: 20
            color: parent.color
        }
        AppText {
            Layout.fillWidth: true
            text: parent.text
            color: parent.color
            textStyle: AppTypography.bodyLarge()
        }
    }
}
