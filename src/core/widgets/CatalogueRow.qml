pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// A row of a catalogue list: a leading picture (put it in as children), a
// title and a subtitle. A click, Enter or Space opens it; the right button
// or the menu key asks for its options.
T.ItemDelegate {
    id: row

    default property alias leading: leadingSlot.data
    property string title
    property string subtitle
    property color subtitleColor: Theme.textSecondary
    property bool showChevron: false
    property real leadingSize: 48

    signal optionsRequested

    implicitWidth: 320
    implicitHeight: Math.max(64, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: subtitle !== "" ? title + ", " + subtitle : title
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onMenuPressed: optionsRequested()

    // Takes the right button away from the row, which would open it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: row.optionsRequested()
    }

    contentItem: RowLayout {
        spacing: 16

        Item {
            id: leadingSlot
            implicitWidth: row.leadingSize
            implicitHeight: row.leadingSize
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            AppText {
                Layout.fillWidth: true
                text: row.title
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                textStyle: AppTypography.bodyLarge()
            }
            AppText {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                textStyle: AppTypography.bodyMedium(row.subtitleColor)
            }
        }
        AppIcon {
            visible: row.showChevron
            name: "chevron_right"
        }
    }

    background: Rectangle {
        color: Theme.withAlpha(Theme.primary, row.pressed ? 0.08 : row.hovered ? 0.04 : 0)

        FocusRing {
            control: row
            controlRadius: 8
            anchors.margins: 2
        }
    }
}
