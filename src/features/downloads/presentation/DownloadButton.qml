pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Orvo

// Downloads an album's or playlist's tracks for offline listening, shows
// their combined progress, and removes them again after a confirmation.
Item {
    id: root

    // A list of Track from the page's view model.
    property var tracks
    property string entityId
    // "album" or "playlist".
    property string entityType

    readonly property int mode: viewModel.mode
    // Marked, but some files are missing (a download failed): the download
    // icon retries them and a second button removes the rest.
    readonly property bool partlyDownloaded: viewModel.removable && mode === DownloadButtonViewModel.Download

    visible: mode !== DownloadButtonViewModel.Hidden
    implicitWidth: visible ? (partlyDownloaded ? 96 : 48) : 0
    implicitHeight: visible ? 48 : 0

    DownloadButtonViewModel {
        id: viewModel
        tracks: root.tracks
        entityId: root.entityId
        entityType: root.entityType
    }

    AppIconButton {
        id: button
        objectName: "downloadButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 48
        visible: root.mode !== DownloadButtonViewModel.Hidden
        iconName: root.mode === DownloadButtonViewModel.Progress ? "stop"
                : root.mode === DownloadButtonViewModel.Done ? "download_done" : "cloud_download_outlined"
        iconSize: root.mode === DownloadButtonViewModel.Progress ? 16 : 24
        iconColor: root.mode === DownloadButtonViewModel.Progress ? Theme.primary
                 : root.mode === DownloadButtonViewModel.Done ? Theme.downloaded : Theme.textSecondary
        ToolTip.visible: hovered && toolTipText !== ""
        ToolTip.text: toolTipText
        ToolTip.delay: 500

        readonly property string toolTipText: root.mode === DownloadButtonViewModel.Done ? "Remove from device"
                                            : root.mode === DownloadButtonViewModel.Download ? "Download for offline listening" : ""
        text: root.mode === DownloadButtonViewModel.Progress
              ? L10n.downloadingProgress.arg(Math.round(100 * Math.max(0, Math.min(1, viewModel.progress))))
              : toolTipText

        onClicked: {
            if (root.mode === DownloadButtonViewModel.Done)
                removeDialog.open();
            else if (root.mode === DownloadButtonViewModel.Download)
                viewModel.download();
        }

        // The combined progress as a ring around the stop icon.
        Shape {
            objectName: "downloadProgressRing"
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: root.mode === DownloadButtonViewModel.Progress
            ShapePath {
                strokeColor: Theme.primary
                strokeWidth: 2
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: 14
                    centerY: 14
                    radiusX: 13
                    radiusY: 13
                    startAngle: -90
                    sweepAngle: 360 * Math.max(0, Math.min(1, viewModel.progress))
                }
            }
        }
    }

    AppIconButton {
        objectName: "removeDownloadsButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 48
        visible: root.partlyDownloaded
        iconName: "delete"
        iconColor: Theme.textSecondary
        text: "Remove from device"
        ToolTip.visible: hovered
        ToolTip.text: text
        ToolTip.delay: 500
        onClicked: removeDialog.open()
    }

    ConfirmDialog {
        id: removeDialog
        objectName: "removeDownloadsDialog"
        title: "Remove Downloads"
        message: "Are you sure you want to remove these tracks from your device?"
        cancelText: "Cancel"
        cancelObjectName: "removeDownloadsCancel"
        confirmText: "Remove"
        confirmObjectName: "removeDownloadsConfirm"
        onConfirmed: viewModel.remove()
    }
}
