pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The top of the playlist page: the cover across the width (zoomed while
// pulled down) with the title, then the information block: description,
// public or private, track count, play, shuffle and download.
Column {
    id: header

    property PlaylistDetailViewModel viewModel
    property string title
    // How far the list is pulled down past its top.
    property real pull: 0

    Item {
        id: cover
        width: header.width
        height: 300
        clip: false

        Item {
            anchors.fill: parent
            transformOrigin: Item.Bottom
            scale: 1 + header.pull / 300

            AppImage {
                anchors.fill: parent
                visible: header.viewModel.coverUrl !== ""
                imageUrl: header.viewModel.coverUrl
                imageWidth: cover.width
                imageHeight: cover.height
            }
            PlaylistCoverPlaceholder {
                anchors.fill: parent
                visible: header.viewModel.coverUrl === ""
                iconSize: 80
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.3; color: "transparent" }
                    GradientStop { position: 1; color: Theme.background }
                }
            }
        }
        AppText {
            objectName: "playlistTitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            text: header.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            textStyle: AppTypography.headlineMedium()
            fontWeight: Font.Bold
            style: Text.Raised
            styleColor: Theme.withAlpha("black", 0.5)
        }
    }

    ColumnLayout {
        x: 16
        width: header.width - 32
        spacing: 0

        AppText {
            objectName: "playlistDescription"
            Layout.fillWidth: true
            Layout.topMargin: 16
            visible: header.viewModel.description !== ""
            wrapMode: Text.Wrap
            text: header.viewModel.description
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textStyle: AppTypography.bodyMedium(Theme.textSecondary)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8

            AppIcon {
                name: header.viewModel.isPublic ? "public" : "lock"
                size: 16
            }
            AppText {
                objectName: "playlistVisibility"
                text: header.viewModel.isPublic ? L10n.publicLabel : L10n.privateLabel
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textStyle: AppTypography.bodySmall(Theme.textSecondary)
            }
            Item { Layout.fillWidth: true }
            AppText {
                objectName: "playlistTrackCount"
                text: L10n.trackCountLabel(header.viewModel.trackCount)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textStyle: AppTypography.bodySmall(Theme.textSecondary)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            spacing: 12

            AppButton {
                objectName: "playAllButton"
                Layout.fillWidth: true
                text: L10n.playAll
                onClicked: header.viewModel.playAll()
            }
            AppOutlinedButton {
                objectName: "shuffleAllButton"
                Layout.fillWidth: true
                text: L10n.shuffleAll
                onClicked: header.viewModel.shuffleAll()
            }
            DownloadButton {
                tracks: header.viewModel.allTracks
                entityId: header.viewModel.playlistId
                entityType: "playlist"
            }
        }
    }
}
