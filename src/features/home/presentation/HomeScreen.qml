pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The first tab: a greeting by the time of day, then recently played
// tracks, recommendations and the user's playlists in horizontal rows.
// Pulling down (or F5) fetches the history and recommendations again.
Rectangle {
    id: screen

    color: Theme.background

    HomeViewModel {
        id: viewModel
    }

    UpdateDialog {
        id: updateDialog
        onOpened: viewModel.markUpdateOffered()
    }

    Component.onCompleted: {
        // A release an earlier home screen offered is not offered again.
        if (!viewModel.updateAlreadyOffered())
            updateDialog.showIfNeeded();
        Qt.callLater(() => {
            // Signed out at once: the screen is gone by now.
            if (!viewModel)
                return;
            viewModel.open();
            updateDialog.checkForUpdates();
        });
    }

    Component {
        id: optionsSheet
        TrackOptionsSheet {
            englishTexts: true
        }
    }

    function showOptions(track) {
        optionsSheet.createObject(T.Overlay.overlay, { track: track }).open();
    }

    Shortcut {
        sequence: StandardKey.Refresh
        enabled: screen.visible
        onActivated: viewModel.refresh()
    }

    // One titled horizontal row: placeholders while loading, the cards
    // with data; nothing at all on an error or an empty list.
    component Section: ColumnLayout {
        id: section

        property string title
        property pageState pageState
        readonly property bool loading: pageState.status === PageState.Loading
        readonly property bool ready: pageState.status === PageState.Ready
        property var items: []
        property Component card

        Layout.fillWidth: true
        Layout.topMargin: 24
        visible: loading || (ready && items.length > 0)
        spacing: 12

        AppText {
            Layout.leftMargin: 16
            text: section.title
            textStyle: AppTypography.headlineSmall()
            fontWeight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        // Placeholders and cards are apart: a card never sees a
        // placeholder's model entry while the row switches.
        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            leftPadding: 16
            clip: true
            visible: section.loading
            Repeater {
                model: 5
                TrackShimmerCard {}
            }
        }
        ListView {
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            visible: section.ready
            orientation: ListView.Horizontal
            leftMargin: 16
            rightMargin: 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: section.title
            Accessible.description: L10n.trackCountLabel(count)
            model: section.ready ? section.items : []
            delegate: section.card
        }
    }

    FocusScroller {
        flickable: page
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: column.implicitHeight + 100
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: AppScrollBar {}

        ColumnLayout {
            id: column
            width: page.width
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.leftMargin: 16
                Layout.rightMargin: 8
                AppText {
                    objectName: "homeGreeting"
                    Layout.fillWidth: true
                    text: viewModel.greeting
                    textStyle: AppTypography.displaySmall()
                    fontWeight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                AppIconButton {
                    objectName: "homeSettingsButton"
                    iconName: "settings"
                    iconColor: Theme.textPrimary
                    text: L10n.settingsTitle
                    onClicked: Router.push("/settings")
                }
            }

            Section {
                objectName: "recentSection"
                title: L10n.recentlyPlayed
                pageState: viewModel.recentState
                items: viewModel.recentTracks
                card: Component {
                    TrackCard {
                        required property var modelData
                        required property int index
                        objectName: "recentCard_" + index
                        track: modelData
                        onClicked: viewModel.play("recent", index)
                        onOptionsRequested: screen.showOptions(modelData)
                    }
                }
            }
            Section {
                objectName: "recommendedSection"
                title: L10n.recommendedForYou
                pageState: viewModel.recommendedState
                items: viewModel.recommendedTracks
                card: Component {
                    TrackCard {
                        required property var modelData
                        required property int index
                        objectName: "recommendedCard_" + index
                        track: modelData
                        onClicked: viewModel.play("recommended", index)
                        onOptionsRequested: screen.showOptions(modelData)
                    }
                }
            }
            Section {
                objectName: "playlistsSection"
                title: L10n.yourPlaylists
                pageState: viewModel.playlistsState
                items: viewModel.playlists
                card: Component {
                    // A box 140 wide with 16 to its right.
                    Item {
                        id: cell
                        required property var modelData
                        required property int index
                        width: 140 + 16
                        height: 200
                        PlaylistCard {
                            objectName: "playlistCard_" + cell.index
                            width: 140
                            height: cell.height
                            playlist: cell.modelData
                        }
                    }
                }
            }
        }
    }

    // The view model keeps the spinner for at least half a second.
    PullToRefresh {
        list: page
        refreshing: viewModel.refreshing
        onRefreshRequested: viewModel.refresh()
    }
}
