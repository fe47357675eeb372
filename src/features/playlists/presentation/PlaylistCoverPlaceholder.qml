pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The cover of a playlist without one: violet at the top left to cyan at
// the bottom right, with a white note. Drawn on a canvas, which every
// renderer supports.
Item {
    id: root

    property real radius: 0
    property real iconSize: 48

    Canvas {
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const r = Math.min(root.radius, width / 2, height / 2);
            const fill = ctx.createLinearGradient(0, 0, width, height);
            fill.addColorStop(0, Theme.primary);
            fill.addColorStop(1, Theme.secondary);
            ctx.fillStyle = fill;
            ctx.beginPath();
            ctx.roundedRect(0, 0, width, height, r, r);
            ctx.fill();
        }
    }
    AppIcon {
        anchors.centerIn: parent
        name: "music_note"
        size: root.iconSize
        color: "white"
    }
}
