pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The seek slider of the now playing screen with the position and the
// duration under it; every move while dragging seeks at once.
ColumnLayout {
    id: progress

    required property PlayerViewModel viewModel

    spacing: 0

    AppSlider {
        objectName: "seekSlider"
        Layout.fillWidth: true
        from: 0
        to: Math.max(1, progress.viewModel.durationMs)
        value: Math.max(0, Math.min(progress.viewModel.positionMs, progress.viewModel.durationMs))
        stepSize: 5000
        Accessible.name: L10n.seekLabel
        Accessible.description: L10n.positionOf.arg(progress.viewModel.positionText)
                                                .arg(progress.viewModel.durationText)
        onMoved: progress.viewModel.seekToMs(value)
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        AppText {
            objectName: "positionText"
            text: progress.viewModel.positionText
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
        }
        Item { Layout.fillWidth: true }
        AppText {
            objectName: "durationText"
            text: progress.viewModel.durationText
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
        }
    }
}
