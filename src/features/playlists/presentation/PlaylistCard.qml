pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// One playlist in a grid: cover (or the violet-to-cyan placeholder), a
// globe for a public playlist, the name and the track count. Opens the
// playlist in place of the current page.
T.AbstractButton {
    id: card
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    // id, name (as stored), trackCount, coverUrl, isPublic.
    required property var playlist

    hoverEnabled: true
    Accessible.name: nameText.text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: Router.go(Locations.playlist(card.playlist.id))

    contentItem: ColumnLayout {
        spacing: 8

        Item {
            id: cover
            Layout.fillWidth: true
            Layout.fillHeight: true

            AppImage {
                anchors.fill: parent
                visible: (card.playlist.coverUrl ?? "") !== ""
                imageUrl: card.playlist.coverUrl ?? ""
                imageWidth: cover.width
                imageHeight: cover.height
                radius: 16
            }
            PlaylistCoverPlaceholder {
                anchors.fill: parent
                visible: (card.playlist.coverUrl ?? "") === ""
                radius: 16
                iconSize: 48
            }
            Rectangle {
                objectName: "publicBadge"
                visible: card.playlist.isPublic === true
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 8
                anchors.rightMargin: 8
                width: 28
                height: 28
                radius: 14
                color: Theme.withAlpha("black", 0.55)
                AppIcon {
                    anchors.centerIn: parent
                    name: "public"
                    size: 16
                    color: "white"
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Theme.withAlpha(Theme.primary, card.pressed ? 0.12 : card.hovered ? 0.06 : 0)
                FocusRing {
                    control: card
                    controlRadius: 16
                }
            }
        }
        AppText {
            id: nameText
            objectName: "playlistCardName"
            Layout.fillWidth: true
            text: L10n.playlistDisplayName(card.playlist.name ?? "")
            textStyle: AppTypography.titleSmall()
            fontWeight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            objectName: "playlistCardCount"
            Layout.fillWidth: true
            text: L10n.trackCountLabel(card.playlist.trackCount ?? 0)
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
