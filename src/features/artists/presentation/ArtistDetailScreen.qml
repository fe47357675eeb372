pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// An artist: portrait, note, genres and the discography as album cards.
Rectangle {
    id: screen

    required property string routeId

    color: Theme.background

    // In every state, not only once the artist shows.
    Keys.onEscapePressed: Router.pop("/home")

    ArtistDetailViewModel {
        id: viewModel
        artistId: screen.routeId
    }

    Component {
        id: albumOptions
        AlbumOptionsSheet {}
    }

    PageStateView {
        id: pageView
        // Holds the page's keys (Escape, F5) while the content is not shown.
        focus: visible
        anchors.fill: parent
        pageState: viewModel.pageState
        notFoundText: "Artist not found"
    }

    CollapsedBar {
        list: page
        headerHeight: 250
        title: viewModel.name
    }

    FocusScroller {
        flickable: page
    }

    Flickable {
        id: page
        objectName: "artistPage"
        anchors.fill: parent
        visible: pageView.showsContent
        contentHeight: Math.max(height + 1, content.implicitHeight)
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: AppScrollBar {}

        Column {
            id: content
            width: page.width

            CollapsingHeader {
                width: parent.width
                list: page
                expandedHeight: 250
                title: viewModel.name

                Rectangle {
                    objectName: "artistPlaceholder"
                    anchors.fill: parent
                    visible: viewModel.imageUrl === ""
                    color: Theme.primaryContainer
                    AppIcon {
                        anchors.centerIn: parent
                        name: "person"
                        size: 100
                        color: Theme.textHint
                    }
                }
                AppImage {
                    anchors.fill: parent
                    visible: viewModel.imageUrl !== ""
                    imageUrl: viewModel.imageUrl
                    imageWidth: parent.width
                    imageHeight: 250
                }
            }

            ColumnLayout {
                x: 16
                width: parent.width - 32
                spacing: 0

                AppText {
                    Layout.topMargin: 16
                    Layout.fillWidth: true
                    visible: viewModel.disambiguation !== ""
                    text: viewModel.disambiguation
                    font.italic: true
                    textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                }
                Flow {
                    Layout.topMargin: 16
                    Layout.fillWidth: true
                    visible: viewModel.genres.length > 0
                    spacing: 8

                    Repeater {
                        model: viewModel.genres
                        Rectangle {
                            required property string modelData
                            objectName: "genreChip"
                            width: genre.implicitWidth + 24
                            height: 28
                            radius: 8
                            color: Theme.surfaceRaised
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData
                            AppText {
                                id: genre
                                anchors.centerIn: parent
                                text: parent.modelData
                                textStyle: AppTypography.bodySmall()
                                font.pixelSize: 12
                            }
                        }
                    }
                }
                AppText {
                    Layout.topMargin: viewModel.genres.length > 0 ? 24 : 16
                    text: "Discography"
                    textStyle: AppTypography.headlineSmall()
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                AppText {
                    Layout.topMargin: 16 + 32
                    Layout.bottomMargin: 32
                    Layout.alignment: Qt.AlignHCenter
                    visible: albums.count === 0
                    text: "No albums found"
                    textStyle: AppTypography.bodyLarge()
                }
                ListView {
                    id: albums
                    objectName: "artistAlbums"
                    Layout.topMargin: 16
                    Layout.fillWidth: true
                    Layout.preferredHeight: 220
                    visible: count > 0
                    orientation: ListView.Horizontal
                    clip: true
                    reuseItems: true
                    keyNavigationEnabled: true
                    activeFocusOnTab: true
                    focus: page.visible
                    boundsBehavior: Flickable.StopAtBounds
                    Accessible.role: Accessible.List
                    Accessible.name: "Discography"
                    model: viewModel.albums

                    delegate: AlbumCard {
                        required property int index

                        // Pooled cards stay out of the accessibility tree.
                        ListView.onPooled: visible = false
                        ListView.onReused: visible = true
                        required albumId
                        required property string title
                        required artistName
                        required artistId
                        required coverUrl

                        objectName: "albumCard_" + index
                        albumTitle: title
                        focus: ListView.isCurrentItem
                        options: albumOptions
                    }
                }
            }
            Item {
                width: 1
                height: 100
            }
        }
    }
}
