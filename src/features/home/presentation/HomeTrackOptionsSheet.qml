pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The options of a home track card: a header with cover, title and artist,
// then Play Next, View Artist and (with an album title) View Album. Each
// entry first closes the sheet. Removes itself once closed.
AppBottomSheet {
    id: sheet

    required property var track

    signal playNextRequested

    objectName: "homeTrackOptions"
    parent: T.Overlay.overlay
    focus: true
    onClosed: destroy()
    // The drawer slides by its position: without these it never leaves the
    // bottom edge.
    enter: Transition {
        SmoothedAnimation {
            velocity: 5
        }
    }
    exit: Transition {
        SmoothedAnimation {
            velocity: 5
        }
    }

    component OptionRow: T.ItemDelegate {
        id: row

        property string iconName

        Layout.fillWidth: true
        implicitHeight: 56
        leftPadding: 24
        rightPadding: 24
        hoverEnabled: true
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        background: Rectangle {
            color: row.hovered ? Theme.withAlpha(Theme.primary, 0.04) : "transparent"
            FocusRing {
                control: row
                anchors.margins: 2
                controlRadius: 8
            }
        }
        contentItem: RowLayout {
            spacing: 16
            AppIcon {
                name: row.iconName
                color: Theme.textPrimary
            }
            AppText {
                Layout.fillWidth: true
                text: row.text
                textStyle: AppTypography.bodyLarge()
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            spacing: 16
            AppImage {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                imageUrl: sheet.track.coverUrl
                imageWidth: 48
                imageHeight: 48
                radius: 8
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    Layout.fillWidth: true
                    text: sheet.track.title
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    textStyle: AppTypography.titleMedium()
                }
                AppText {
                    Layout.fillWidth: true
                    text: sheet.track.artistName
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                }
            }
        }
        AppDivider {
            Layout.fillWidth: true
            color: "#2A2A3A"
        }
        OptionRow {
            objectName: "optionPlayNext"
            focus: true
            text: "Play Next"
            iconName: "music_note"
            onClicked: {
                sheet.close();
                sheet.playNextRequested();
            }
        }
        OptionRow {
            objectName: "optionViewArtist"
            text: "View Artist"
            iconName: "person"
            onClicked: {
                sheet.close();
                if (sheet.track.artistId !== "")
                    Router.push("/artist/" + sheet.track.artistId);
            }
        }
        OptionRow {
            objectName: "optionViewAlbum"
            visible: sheet.track.albumTitle !== ""
            text: "View Album"
            iconName: "music_note"
            onClicked: {
                sheet.close();
                if (sheet.track.albumId !== "")
                    Router.push("/album/" + sheet.track.albumId);
            }
        }
    }
}
