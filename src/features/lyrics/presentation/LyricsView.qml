pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvo

// The lyrics of the current track in place of the artwork: synced lines
// with the sung one emphasised and scrolled to 40 % of the height, plain
// text centred, or why there are none (these texts are French only).
Item {
    id: view

    LyricsViewModel {
        id: viewModel
        // After the frame that lays out the line.
        onScrollRequested: index => Qt.callLater(view.scrollToLine, index)
    }
    // A view opened again on the same track: the line was asked for before
    // this view could hear it.
    Component.onCompleted: {
        if (viewModel.activeIndex >= 0)
            Qt.callLater(view.scrollToLine, viewModel.activeIndex);
    }

    function scrollToLine(index) {
        const line = lines.itemAt(index);
        if (!line)
            return;
        const alignment = 0.4;
        // The line's place in the content counts the space above the column.
        const target = column.y + line.y - alignment * (synced.height - line.height);
        scroll.to = Math.max(0, Math.min(target, synced.contentHeight - synced.height));
        scroll.restart();
    }

    AppBusyIndicator {
        anchors.centerIn: parent
        visible: viewModel.status === LyricsViewModel.Loading
    }

    AppText {
        objectName: "lyricsMessage"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        visible: text !== ""
        text: viewModel.status === LyricsViewModel.Failed ? "Erreur"
            : viewModel.status === LyricsViewModel.NotFound ? "Paroles introuvables"
            : viewModel.status === LyricsViewModel.Error ? "Erreur lors du chargement des paroles"
            : ""
        textStyle: AppTypography.bodyLarge()
        color: viewModel.status === LyricsViewModel.NotFound ? Theme.textSecondary : Theme.error
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flickable {
        objectName: "plainLyrics"
        anchors.fill: parent
        visible: viewModel.status === LyricsViewModel.Plain
        contentHeight: plain.implicitHeight + 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: plain
            x: 24
            y: 40
            width: parent.width - 48
            text: viewModel.plainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            lineHeight: 1.6
        }
    }

    Flickable {
        id: synced
        objectName: "syncedLyrics"
        anchors.fill: parent
        visible: viewModel.status === LyricsViewModel.Synced
        contentHeight: column.implicitHeight + 240
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        NumberAnimation {
            id: scroll
            target: synced
            property: "contentY"
            duration: 500
            easing.type: Easing.OutCubic
        }

        // A list whose selected item is the line being sung.
        Column {
            id: column
            x: 24
            y: 120
            width: parent.width - 48
            Accessible.role: Accessible.List
            Accessible.name: L10n.lyricsLabel

            // Rows are made anew only when the number of lines changes.
            Repeater {
                id: lines
                model: viewModel.lineCount

                Item {
                    id: line

                    required property int index
                    readonly property bool active: index === viewModel.activeIndex
                    readonly property bool past: viewModel.activeIndex >= 0 && index < viewModel.activeIndex

                    objectName: "lyricLine" + index
                    width: column.width
                    Accessible.role: Accessible.ListItem
                    Accessible.name: lineText.text
                    Accessible.selectable: true
                    Accessible.selected: active
                    height: lineText.implicitHeight + 24

                    Text {
                        id: lineText
                        y: 12
                        width: parent.width
                        text: viewModel.lines[line.index] ?? ""
                        wrapMode: Text.Wrap
                        lineHeight: 1.4
                        font.family: Theme.fontFamily
                        font.pixelSize: line.active ? 28 : 24
                        font.weight: line.active ? Font.Bold : Font.DemiBold
                        color: "white"
                        opacity: line.active ? 1.0 : line.past ? 0.3 : 0.5

                        Behavior on font.pixelSize { NumberAnimation { duration: 300 } }
                        Behavior on opacity { NumberAnimation { duration: 300 } }
                    }
                }
            }
        }
    }
}
