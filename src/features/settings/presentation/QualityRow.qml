pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// One choice of the quality card: radio, title (bold when chosen) and a
// grey description, with a divider above all but the first. `checked`
// follows the stored choice only: activating the row asks for the change,
// it never marks itself.
T.AbstractButton {
    id: row
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property string description
    property bool showDivider: false

    implicitHeight: content.implicitHeight + 24
    hoverEnabled: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checked: checked
    Accessible.description: description
    Accessible.onPressAction: clicked()
    // Enter chooses, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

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
            checked: row.checked
            onClicked: row.clicked()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            AppText {
                Layout.fillWidth: true
                text: row.text
                textStyle: AppTypography.bodyLarge()
                fontWeight: row.checked ? Font.Bold : Font.Normal
            }
            AppText {
                Layout.fillWidth: true
                text: row.description
                textStyle: AppTypography.bodyMedium(Theme.textSecondary)
            }
        }
    }

    background: Rectangle {
        radius: 16
        color: Theme.withAlpha(Theme.primary, row.pressed ? 0.08 : row.hovered ? 0.04 : 0)

        FocusRing {
            anchors.margins: 2
            control: row
            controlRadius: 14
        }
    }
}
