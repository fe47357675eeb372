pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// One of the user's playlists in the home row: cover, name and track
// count; opens the playlist.
T.AbstractButton {
    id: card
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    required property var playlist

    implicitWidth: 140 + 16
    implicitHeight: column.implicitHeight
    readonly property color subtitleColor: "#8888AA"

    hoverEnabled: true
    Accessible.name: L10n.playlistDisplayName(playlist.name)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: Router.push("/playlist/" + playlist.id)

    ColumnLayout {
        id: column
        width: 140
        spacing: 0

        Item {
            implicitWidth: 140
            implicitHeight: 140
            AppImage {
                anchors.fill: parent
                imageUrl: card.playlist.coverUrl
                imageWidth: 140
                imageHeight: 140
                radius: 12
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.withAlpha(Theme.primary, card.pressed ? 0.16 : card.hovered ? 0.08 : 0)
            }
            FocusRing {
                control: card
                controlRadius: 12
            }
        }
        AppText {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: L10n.playlistDisplayName(card.playlist.name)
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            textStyle: AppTypography.bodyMedium()
            fontWeight: Font.Bold
        }
        AppText {
            Layout.fillWidth: true
            text: L10n.trackCountLabel(card.playlist.trackCount)
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            textStyle: AppTypography.bodySmall(card.subtitleColor)
        }
    }
}
