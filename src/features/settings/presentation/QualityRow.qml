pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// One choice of the quality card: radio, title (bold when selected) and a
// grey subtitle, with a divider above all but the first.
T.AbstractButton {
    id: row

    property string title
    property string subtitle
    property bool selected: false
    property bool showDivider: false

    implicitHeight: content.implicitHeight + 24
    hoverEnabled: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.checked: selected

    AppDivider {
        width: parent.width
        visible: row.showDivider
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 8

        AppRadio {
            checked: row.selected
            onClicked: row.clicked()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            AppText {
                Layout.fillWidth: true
                text: row.title
                textStyle: AppTypography.bodyLarge()
                fontWeight: row.selected ? Font.Bold : Font.Normal
            }
            AppText {
                Layout.fillWidth: true
                text: row.subtitle
                textStyle: AppTypography.bodyMedium(Theme.textSecondary)
            }
        }
    }

    background: Rectangle {
        radius: 16
        color: Theme.withAlpha(Theme.primary, row.pressed ? 0.08 : row.hovered ? 0.04 : 0)
    }
}
