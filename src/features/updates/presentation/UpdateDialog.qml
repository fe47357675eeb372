// Not Bound: Qt 6.4 refuses to load the parts into their Loaders ("cannot
// instantiate bound component outside its creation context").
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The offer of a newer release: its notes, then the download's progress and
// outcome. It cannot be closed while the installer is downloading.
AppDialog {
    id: dialog

    // Opens the dialog whenever an update becomes available.
    function showIfNeeded() {
        viewModel.showIfNeeded();
    }

    function checkForUpdates() {
        viewModel.checkForUpdates();
    }

    // Named for screen readers; the header below draws it with its icon.
    title: "Mise à jour disponible"
    closePolicy: viewModel.downloading ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape

    UpdateDialogViewModel {
        id: viewModel
        onOpenRequested: dialog.open()
    }

    // The parts are made when the dialog opens: every home page holds the
    // dialog, and most never show it.
    header: Loader {
        active: dialog.visible
        sourceComponent: RowLayout {
            spacing: 12

            AppIcon {
                Layout.leftMargin: 24
                Layout.topMargin: 24
                name: "system_update"
                color: Theme.primary
            }
            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.rightMargin: 24
                text: dialog.title
                textStyle: AppTypography.headlineSmall()
            }
        }
    }

    contentItem: Loader {
        active: dialog.visible
        sourceComponent: ColumnLayout {
            visible: viewModel.hasUpdate
            spacing: 0

            AppText {
                objectName: "versionText"
                Layout.fillWidth: true
                text: viewModel.versionText
                textStyle: AppTypography.bodyLarge()
            }
            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: "Nouveautés :"
                textStyle: AppTypography.titleSmall()
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.preferredHeight: Math.min(notes.implicitHeight + 24, 200)
                radius: 12
                color: Theme.background
                clip: true

                Flickable {
                    anchors.fill: parent
                    anchors.margins: 12
                    contentHeight: notes.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds

                    AppText {
                        id: notes
                        objectName: "releaseNotes"
                        width: parent.width
                        text: viewModel.releaseNotes
                        textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                    }
                }
            }
            AppText {
                objectName: "errorText"
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: viewModel.errorText !== ""
                text: viewModel.errorText
                textStyle: AppTypography.bodyMedium(Theme.error)
            }
            AppText {
                objectName: "savedText"
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: viewModel.savedText !== "" && !viewModel.downloading
                text: viewModel.savedText
                textStyle: AppTypography.bodyMedium(Theme.textSecondary)
            }
            AppProgressBar {
                objectName: "progressBar"
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: viewModel.downloading
                value: viewModel.progress
                background: Rectangle {
                    radius: 2
                    color: Theme.outline
                }
            }
            AppText {
                objectName: "percentText"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                visible: viewModel.downloading
                text: viewModel.percentText
                textStyle: AppTypography.bodySmall(Theme.textSecondary)
            }
        }
    }

    footer: Loader {
        active: dialog.visible
        sourceComponent: RowLayout {
            visible: !viewModel.downloading
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            AppTextButton {
                objectName: "laterButton"
                Layout.bottomMargin: 16
                text: "Plus tard"
                foregroundColor: Theme.textSecondary
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "updateButton"
                Layout.bottomMargin: 16
                Layout.rightMargin: 24
                text: "Mettre à jour"
                onClicked: viewModel.update()
            }
        }
    }
}
