pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// One track of a home row: the cover, the title and the artist. A click (or
// Enter) runs `activated`; a right click, a long press or the menu key asks
// for the track's options.
T.AbstractButton {
    id: card
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    required property var track

    signal optionsRequested

    implicitWidth: 140 + 16
    implicitHeight: column.implicitHeight

    hoverEnabled: true
    Accessible.name: track.title + ", " + track.artistName
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onMenuPressed: optionsRequested()
    onPressAndHold: optionsRequested()

    // Only the secondary button: the primary one stays with the card.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: card.optionsRequested()
    }

    ColumnLayout {
        id: column
        width: 140
        spacing: 0

        Item {
            implicitWidth: 140
            implicitHeight: 140
            AppImage {
                anchors.fill: parent
                imageUrl: card.track.coverUrl ?? ""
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
            text: card.track.title
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            textStyle: AppTypography.bodyMedium()
            fontWeight: Font.Bold
        }
        AppText {
            Layout.fillWidth: true
            text: card.track.artistName
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
        }
    }
}
