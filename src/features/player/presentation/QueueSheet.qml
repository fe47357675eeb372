pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// The queue in playing order. Opens at 90 % of the window's height; the grab
// handle resizes it between 50 % and 95 %. A row plays its item, its close
// button removes it; "Playing from Queue" clears the queue. Removes itself
// once closed.
AppBottomSheet {
    id: sheet

    property real heightFraction: 0.9

    objectName: "queueSheet"
    title: "Up Next"
    topPadding: 8
    height: (parent ? parent.height : 0) * heightFraction

    QueueViewModel {
        id: viewModel
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: 20

            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: Theme.textHint
            }
            DragHandler {
                id: resize
                target: null
                xAxis.enabled: false
                property real startFraction: sheet.heightFraction
                onActiveChanged: if (active) startFraction = sheet.heightFraction
                onTranslationChanged: {
                    if (active && sheet.parent)
                        sheet.heightFraction = Math.max(0.5, Math.min(0.95,
                            startFraction - translation.y / sheet.parent.height));
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 16
            Layout.bottomMargin: 8

            AppText {
                Layout.fillWidth: true
                text: "Up Next"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                textStyle: AppTypography.titleLarge()
                fontWeight: Font.Bold
            }
            AppTextButton {
                objectName: "clearQueueButton"
                text: "Playing from Queue"
                onClicked: {
                    viewModel.clearQueue();
                    sheet.close();
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PageStateView {
                id: pageView
                anchors.fill: parent
                pageState: viewModel.pageState
                empty: viewModel.count === 0
                emptyText: "Queue is empty"
            }

            ListView {
                id: list
                objectName: "queueList"
                anchors.fill: parent
                clip: true
                visible: pageView.showsContent
                model: viewModel
                Accessible.role: Accessible.List
                Accessible.name: "Up Next"
                ScrollBar.vertical: AppScrollBar {}

                delegate: TrackTile {
                    id: row

                    required property int index

                    objectName: "queueRow" + index
                    width: list.width
                    onClicked: {
                        viewModel.playAt(index);
                        sheet.close();
                    }
                    trailing: AppIconButton {
                        objectName: "removeFromQueueButton"
                        implicitWidth: 36
                        implicitHeight: 36
                        iconName: "close"
                        iconSize: 20
                        text: L10n.removeFromQueue
                        onClicked: viewModel.removeAt(row.index)
                    }
                }
            }
        }
    }
}
