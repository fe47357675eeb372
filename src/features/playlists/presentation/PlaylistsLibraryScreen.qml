pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// The playlist library: the user's playlists as a grid of cards.
Rectangle {
    id: screen

    color: Theme.background

    PlaylistsLibraryViewModel {
        id: viewModel
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: L10n.yourPlaylists
    }

    Item {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        PageStateView {
            id: pageView
            // Holds the page's keys (Escape, F5) while the content is not shown.
            focus: visible
            anchors.fill: parent
            pageState: viewModel.pageState
            empty: viewModel.playlists.length === 0
            errorMessage: L10n.somethingWentWrong
            onRetryRequested: viewModel.refresh()

            ColumnLayout {
                objectName: "libraryEmpty"
                anchors.centerIn: parent
                spacing: 16

                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "library_music"
                    size: 80
                    color: Theme.textHint
                }
                AppText {
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.noResultsFound
                    textStyle: AppTypography.titleLarge()
                }
                AppText {
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.createPlaylistTitle
                    textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                }
                AppButton {
                    objectName: "libraryCreateButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.createPlaylistTitle
                    onClicked: Router.push("/create-playlist")
                }
            }
        }

        GridView {
            id: grid
            objectName: "playlistGrid"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 0
            visible: pageView.showsContent
            focus: visible
            clip: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            Accessible.role: Accessible.List
            Accessible.name: L10n.yourPlaylists
            topMargin: 16
            bottomMargin: 100

            // Cells at most 200 wide, 16 apart, width to height 0.8.
            readonly property int columns: Math.max(1, Math.ceil((width - 16) / (200 + 16)))
            readonly property real cardWidth: (width - 16 * columns) / columns
            cellWidth: cardWidth + 16
            cellHeight: cardWidth / 0.8 + 16

            model: viewModel.playlists
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight

                PlaylistCard {
                    objectName: "playlistCard_" + cell.modelData.id
                    width: grid.cardWidth
                    height: grid.cardWidth / 0.8
                    playlist: cell.modelData
                    focus: cell.GridView.isCurrentItem
                }
            }

            ScrollBar.vertical: AppScrollBar {}
        }

        PullToRefresh {
            list: grid
            refreshing: viewModel.pageState.refreshing
            onRefreshRequested: viewModel.refresh()
        }

        // F5 refreshes as pulling down does.
        Shortcut {
            sequence: StandardKey.Refresh
            onActivated: viewModel.refresh()
        }
    }

    RoundButton {
        id: addButton
        objectName: "libraryAddButton"
        focusPolicy: Qt.TabFocus
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: 56
        height: 56
        Accessible.name: L10n.createPlaylistTitle
        Accessible.onPressAction: clicked()
        // Enter activates, as Space does.
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: Router.push("/create-playlist")
        background: Rectangle {
            radius: 16
            color: addButton.pressed ? Theme.primaryContainer : Theme.primary
            FocusRing {
                control: addButton
                controlRadius: 16
            }
        }
        contentItem: AppText {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "+"
            textStyle: AppTypography.headlineMedium()
            color: Theme.onPrimary
        }
    }
}
