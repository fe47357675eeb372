pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// A question with Cancel and a red confirming action: `confirmed` is emitted
// after the dialog closes. `filledConfirm` makes the action a filled button,
// for the confirmations that cannot be undone.
AppDialog {
    id: dialog

    property string message
    property string confirmText
    property string cancelText: L10n.cancelLabel
    property bool filledConfirm: false
    property string confirmObjectName
    property string cancelObjectName

    signal confirmed

    parent: T.Overlay.overlay

    function confirm() {
        close();
        confirmed();
    }

    contentItem: AppText {
        wrapMode: Text.Wrap
        text: dialog.message
        textStyle: AppTypography.bodyMedium(Theme.textSecondary)
    }
    footer: RowLayout {
        spacing: 8
        Item {
            Layout.fillWidth: true
        }
        AppTextButton {
            objectName: dialog.cancelObjectName
            Layout.bottomMargin: 16
            text: dialog.cancelText
            onClicked: dialog.close()
        }
        AppTextButton {
            objectName: dialog.confirmObjectName
            visible: !dialog.filledConfirm
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            foregroundColor: Theme.error
            text: dialog.confirmText
            onClicked: dialog.confirm()
        }
        AppButton {
            objectName: dialog.confirmObjectName
            visible: dialog.filledConfirm
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            backgroundColor: Theme.error
            text: dialog.confirmText
            onClicked: dialog.confirm()
        }
    }
}
