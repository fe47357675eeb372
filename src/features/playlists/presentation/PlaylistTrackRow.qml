pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// One row of the playlist page: the shared track tile with a drag handle.
// Dragging the handle moves the row, and so does dragging after a long press
// anywhere on it; swiping the row to the start edge removes it. From the
// keyboard: Alt+Up / Alt+Down move the focused row, Delete asks before
// removing it.
FocusScope {
    id: row

    required property var track
    required property string trackId
    required property int index
    required property ListView list
    required property PlaylistDetailViewModel viewModel

    signal removeRequested(int row)

    objectName: "playlistRow_" + trackId
    width: list.width
    height: 64
    focus: ListView.isCurrentItem
    // Above the other rows while it is dragged.
    z: list.dragFrom === index ? 2 : 0

    // A pooled row is only culled, and would still be read out by a screen
    // reader with the name of the track it last showed.
    ListView.onPooled: visible = false
    ListView.onReused: {
        tile.x = 0;
        tile.y = 0;
        visible = true;
    }

    // Set while a long press drags the row.
    property bool longDragging: false

    function startDrag() {
        row.list.dragFrom = row.index;
        row.list.dropAt = row.index;
    }

    function dragBy(dy) {
        tile.y = dy;
        const steps = Math.round(dy / row.height);
        row.list.dropAt = Math.max(0, Math.min(row.list.count - 1, row.index + steps));
    }

    function endDrag() {
        const from = row.list.dragFrom;
        const to = row.list.dropAt;
        row.list.dragFrom = -1;
        row.list.dropAt = -1;
        tile.y = 0;
        if (from >= 0 && to >= 0 && to !== from)
            row.move(to);
    }

    function move(to) {
        if (to < 0 || to >= row.list.count)
            return;
        const from = row.index;
        row.viewModel.moveTrack(from, to);
        row.list.currentIndex = to;
        row.list.positionViewAtIndex(to, ListView.Contain);
    }

    Keys.onPressed: event => {
        if (event.modifiers & Qt.AltModifier && event.key === Qt.Key_Up) {
            row.move(row.index - 1);
            event.accepted = true;
        } else if (event.modifiers & Qt.AltModifier && event.key === Qt.Key_Down) {
            row.move(row.index + 1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Delete) {
            row.removeRequested(row.index);
            event.accepted = true;
        }
    }

    // Shown as the row slides away.
    Rectangle {
        anchors.fill: parent
        visible: tile.x < 0
        color: Theme.error

        AppIcon {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            name: "delete"
            color: "white"
        }
    }

    TrackTile {
        id: tile
        width: row.width
        height: row.height
        focus: true
        track: row.track
        isPlaying: false
        Accessible.description: L10n.reorderHint
        onClicked: {
            row.list.currentIndex = row.index;
            row.viewModel.playFrom(row.index);
        }
        onPressAndHold: {
            // The list would take the vertical movement for a scroll.
            row.list.interactive = false;
            row.longDragging = true;
            row.startDrag();
        }

        // Follows the pointer that a long press turned into a drag, in scene
        // coordinates since the tile moves with it; the tile keeps the press.
        PointHandler {
            acceptedButtons: Qt.LeftButton
            onPointChanged: {
                if (row.longDragging)
                    row.dragBy(point.scenePosition.y - point.scenePressPosition.y);
            }
            onActiveChanged: {
                if (active || !row.longDragging)
                    return;
                row.longDragging = false;
                row.list.interactive = true;
                row.endDrag();
            }
        }
        trailing: Item {
            objectName: "dragHandle"
            implicitWidth: 48
            implicitHeight: 48

            AppIcon {
                anchors.centerIn: parent
                name: "drag_handle"
            }
            // The press on the handle starts the drag at once.
            DragHandler {
                id: handleDrag
                target: null
                xAxis.enabled: false
                dragThreshold: 0
                onActiveChanged: active ? row.startDrag() : row.endDrag()
                onTranslationChanged: if (active) row.dragBy(translation.y)
            }
        }
    }

    DragHandler {
        id: swipe
        enabled: !row.longDragging
        target: tile
        yAxis.enabled: false
        xAxis.minimum: -row.width
        xAxis.maximum: 0
        onActiveChanged: {
            if (active)
                return;
            if (tile.x < -row.width * 0.4)
                slideOut.start();
            else
                tile.x = 0;
        }
    }

    SequentialAnimation {
        id: slideOut
        NumberAnimation {
            target: tile
            property: "x"
            to: -row.width
            duration: 120
        }
        ScriptAction {
            script: row.viewModel.removeTrack(row.index)
        }
    }
}
