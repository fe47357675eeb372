pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// A track: the large cover, title, artist, duration, play and queue, and
// the way to its album.
Rectangle {
    id: screen

    required property string routeId

    color: Theme.background

    Keys.onEscapePressed: Router.pop("/home")

    TrackDetailViewModel {
        id: viewModel
        trackId: screen.routeId
    }

    PageStateView {
        id: pageView
        // Holds the page's keys (Escape, F5) while the content is not shown.
        focus: visible
        anchors.fill: parent
        pageState: viewModel.pageState
        notFoundText: "Track not found"
    }

    GradientBackground {
        anchors.fill: parent
        visible: pageView.showsContent
        colors: [Theme.background, Theme.surfaceRaised, Theme.background]

        FocusScroller {
            flickable: page
        }

        Flickable {
            id: page
            objectName: "trackPage"
            anchors.fill: parent
            contentHeight: content.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar {}

            Column {
                id: content
                width: page.width

                Rectangle {
                    width: parent.width
                    height: 40 + 250 + 40
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.withAlpha(Theme.primary, 0.2) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    AppImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 40
                        width: 250
                        height: 250
                        imageUrl: viewModel.coverUrl
                        imageWidth: 250
                        imageHeight: 250
                        radius: 20
                    }
                }

                ColumnLayout {
                    x: 24
                    width: parent.width - 48
                    spacing: 0

                    AppText {
                        Layout.fillWidth: true
                        text: viewModel.title
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        textStyle: AppTypography.displaySmall()
                        fontWeight: Font.Bold
                    }
                    AppTextButton {
                        objectName: "trackArtistLink"
                        Layout.topMargin: 8
                        leftPadding: 0
                        textStyle: AppTypography.headlineMedium(Theme.lightViolet)
                        text: viewModel.artistName
                        onClicked: viewModel.openArtist()
                    }
                    RowLayout {
                        Layout.topMargin: 16
                        spacing: 4
                        AppIcon {
                            name: "timer"
                            size: 16
                        }
                        AppText {
                            objectName: "trackDuration"
                            text: viewModel.durationText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                        }
                    }
                    RowLayout {
                        Layout.topMargin: 32
                        Layout.fillWidth: true
                        spacing: 16

                        AppButton {
                            objectName: "trackPlayButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 2
                            text: "PLAY"
                            radius: 100
                            fontWeight: Font.Bold
                            letterSpacing: 1.5
                            focus: page.visible
                            onClicked: viewModel.play()
                        }
                        AppOutlinedButton {
                            objectName: "trackQueueButton"
                            Layout.fillWidth: true
                            // As tall as PLAY beside it.
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            text: ""
                            radius: 100
                            borderColor: Theme.outlineVariant
                            enabled: !viewModel.queueing
                            Accessible.name: L10n.addToQueue
                            onClicked: viewModel.addToQueue()

                            AppIcon {
                                anchors.centerIn: parent
                                name: "queue_music"
                                color: Theme.textPrimary
                            }
                        }
                    }
                    CatalogueRow {
                        objectName: "trackAlbumRow"
                        Layout.topMargin: 24
                        Layout.fillWidth: true
                        visible: viewModel.albumTitle !== ""
                        leadingSize: 24
                        title: "Go to Album"
                        subtitle: viewModel.albumTitle
                        showChevron: true
                        onClicked: viewModel.openAlbum()

                        AppIcon {
                            anchors.centerIn: parent
                            name: "album"
                        }
                    }
                }
            }
        }
    }

    AppIconButton {
        objectName: "pageBack"
        x: 4
        y: 4
        iconName: "arrow_back"
        iconColor: Theme.textPrimary
        text: L10n.backLabel
        onClicked: Router.pop("/home")
    }
}
