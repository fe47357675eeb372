pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// Renames a playlist and switches whether others may see it. Save asks the
// page, which keeps the dialog open for a name made only of spaces.
AppDialog {
    id: dialog

    objectName: "editPlaylistDialog"
    title: L10n.editPlaylist

    signal saveRequested(string name, bool isPublic)

    function openFor(name, isPublic) {
        nameField.text = name;
        publicSwitch.checked = isPublic;
        open();
        nameField.forceActiveFocus();
    }

    contentItem: ColumnLayout {
        spacing: 16

        AppTextField {
            id: nameField
            objectName: "playlistNameField"
            Layout.fillWidth: true
            label: L10n.playlistName
            onAccepted: dialog.saveRequested(nameField.text, publicSwitch.checked)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    text: L10n.publicLabel
                    textStyle: AppTypography.bodyLarge()
                }
                AppText {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "Allow others to see this playlist"
                    textStyle: AppTypography.bodySmall(Theme.textSecondary)
                }
            }
            AppSwitch {
                id: publicSwitch
                objectName: "publicSwitch"
                Accessible.name: L10n.publicLabel
                Accessible.description: "Allow others to see this playlist"
            }
        }
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppTextButton {
            objectName: "editCancel"
            Layout.bottomMargin: 16
            text: L10n.cancelLabel
            onClicked: dialog.close()
        }
        AppTextButton {
            objectName: "editSave"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            text: L10n.saveLabel
            onClicked: dialog.saveRequested(nameField.text, publicSwitch.checked)
        }
    }
}
