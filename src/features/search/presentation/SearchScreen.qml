// Not Bound: the list's header, footer and row components are made by the
// list outside the context they are declared in.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The search page: the search field, the kind filters and the results.
Rectangle {
    id: screen

    color: Theme.background

    // Opened from the navigation bar or a shortcut: ready to type.
    Component.onCompleted: focusField()

    function focusField() {
        field.forceActiveFocus();
    }

    SearchViewModel {
        id: viewModel
    }

    Component {
        id: albumOptions
        AlbumOptionsSheet {
            viewArtistText: L10n.viewArtist
        }
    }

    AppTextField {
        id: field
        objectName: "searchField"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        focus: true
        hint: L10n.searchHint
        leadingIcon: "search"
        rightPadding: clearButton.visible ? 16 + clearButton.width : 16
        Accessible.name: L10n.searchHint
        onTextChanged: viewModel.setQuery(text)
        KeyNavigation.down: chips

        AppIconButton {
            id: clearButton
            objectName: "searchClearButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: viewModel.query !== ""
            iconName: "close"
            text: L10n.clearSearch
            // Empties the field too, so that the next key starts afresh.
            onClicked: {
                field.clear();
                viewModel.setQuery("");
                field.forceActiveFocus();
            }
        }
    }

    ListView {
        id: chips
        objectName: "searchFilters"
        anchors.top: field.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 40
        leftMargin: 16
        rightMargin: 16
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        keyNavigationEnabled: true
        activeFocusOnTab: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: L10n.searchFilter
        model: [{ kind: "", label: L10n.allFilter }, { kind: "track", label: L10n.tracksLabel },
                { kind: "album", label: L10n.albumsLabel }, { kind: "artist", label: L10n.artistsLabel },
                { kind: "playlist", label: L10n.playlistsLabel }]

        delegate: SearchFilterChip {
            required property var modelData
            required property int index

            objectName: "filterChip_" + (modelData.kind || "all")
            anchors.verticalCenter: parent?.verticalCenter
            text: modelData.label
            selected: viewModel.filter === modelData.kind
            focusPolicy: Qt.NoFocus
            onClicked: {
                chips.currentIndex = index;
                viewModel.setFilter(modelData.kind);
            }
        }
        Keys.onSpacePressed: currentItem?.clicked()
        Keys.onReturnPressed: currentItem?.clicked()
        Keys.onEnterPressed: currentItem?.clicked()
        highlightFollowsCurrentItem: true
        highlight: Item {
            FocusRing {
                control: chips
                controlRadius: 20
                shown: chips.activeFocus && chips.currentItem !== null
            }
        }
        KeyNavigation.down: results
    }

    Item {
        id: area
        anchors.top: chips.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        AppText {
            objectName: "searchDiscover"
            anchors.centerIn: parent
            visible: viewModel.query === ""
            text: L10n.discover
            textStyle: AppTypography.bodyLarge()
            color: Theme.textSecondary
        }
        PageStateView {
            id: pageView
            anchors.fill: parent
            visible: viewModel.query !== "" && !showsContent
            pageState: viewModel.pageState
            empty: viewModel.noResults
            errorMessage: L10n.somethingWentWrong
            onRetryRequested: viewModel.refresh()

            AppText {
                anchors.centerIn: parent
                text: L10n.noResultsFound
                textStyle: AppTypography.bodyLarge()
            }
        }

        PullToRefresh {
            list: results
            refreshing: viewModel.pageState.refreshing
            onRefreshRequested: viewModel.refresh()
        }

        ListView {
            id: results
            objectName: "searchResults"
            anchors.fill: parent
            visible: viewModel.query !== "" && pageView.showsContent
            clip: true
            model: viewModel.results
            reuseItems: true
            boundsBehavior: Flickable.DragOverBounds
            keyNavigationEnabled: true
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: L10n.searchResults
            footer: Item {
                height: 100
            }
            ScrollBar.vertical: AppScrollBar {}
            Keys.onPressed: event => {
                if (event.key === Qt.Key_F5) {
                    viewModel.refresh();
                    event.accepted = true;
                }
            }

            delegate: Loader {
                id: row

                // Pooled rows stay out of the accessibility tree.
                ListView.onPooled: visible = false
                ListView.onReused: visible = true

                required property int index
                required property string rowKind
                required property string section
                required property string itemId
                required property string title
                required property string artistName
                required property string artistId
                required property string imageUrl
                required property int trackCount
                required property bool isPublic
                required property var track

                width: ListView.view.width
                // The current row carries the keyboard focus of the list.
                focus: ListView.isCurrentItem
                sourceComponent: {
                    switch (rowKind) {
                    case "heading": return heading;
                    case "track": return trackRow;
                    case "album": return albumRow;
                    case "artist": return artistRow;
                    default: return playlistRow;
                    }
                }

                Component {
                    id: heading
                    AppText {
                        objectName: "sectionHeading_" + row.section
                        padding: 16
                        text: ({ track: L10n.tracksLabel, album: L10n.albumsLabel,
                                 artist: L10n.artistsLabel, playlist: L10n.playlistsLabel })[row.section]
                        textStyle: AppTypography.headlineSmall()
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                Component {
                    id: trackRow
                    TrackTile {
                        objectName: "trackRow_" + row.itemId
                        focus: true
                        track: row.track
                        isPlaying: false
                        onClicked: viewModel.playTrack(row.index)
                    }
                }
                Component {
                    id: albumRow
                    CatalogueRow {
                        objectName: "albumRow_" + row.itemId
                        focus: true
                        title: row.title
                        subtitle: row.artistName !== "" ? row.artistName : L10n.unknownArtist
                        onClicked: Router.push(Locations.album(row.itemId))
                        onOptionsRequested: albumOptions.createObject(T.Overlay.overlay, {
                            albumTitle: row.title, artistName: row.artistName, artistId: row.artistId,
                            coverUrl: row.imageUrl }).open()

                        AppImage {
                            anchors.fill: parent
                            imageUrl: row.imageUrl
                            imageWidth: 48
                            imageHeight: 48
                            radius: 8
                        }
                    }
                }
                Component {
                    id: artistRow
                    CatalogueRow {
                        objectName: "artistRow_" + row.itemId
                        focus: true
                        title: row.title
                        onClicked: Router.push(Locations.artist(row.itemId))

                        AppImage {
                            anchors.fill: parent
                            imageUrl: row.imageUrl
                            imageWidth: 48
                            imageHeight: 48
                            circle: true
                        }
                    }
                }
                Component {
                    id: playlistRow
                    CatalogueRow {
                        objectName: "playlistRow_" + row.itemId
                        focus: true
                        title: L10n.playlistDisplayName(row.title)
                        subtitle: L10n.trackCountLabel(row.trackCount) + " • "
                                  + (row.isPublic ? L10n.publicLabel : L10n.privateLabel)
                        onClicked: Router.go(Locations.playlist(row.itemId))

                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: Theme.surfaceRaised
                            AppIcon {
                                anchors.centerIn: parent
                                name: "queue_music"
                                color: Theme.primary
                            }
                        }
                    }
                }
            }
        }
    }
}
