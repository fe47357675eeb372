pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// Keeps the control that has keyboard focus in view: when focus moves to a
// control inside `flickable` that is partly hidden, the flickable scrolls
// just enough to show it (with a margin for its focus ring).
Item {
    id: scroller

    required property Flickable flickable
    property real margin: 16

    function reveal(item: Item) {
        const view = scroller.flickable;
        let inside = false;
        for (let node = item; node; node = node.parent) {
            if (node === view.contentItem) {
                inside = true;
                break;
            }
        }
        if (!inside)
            return;
        const top = item.mapToItem(view.contentItem, 0, 0).y - scroller.margin;
        const bottom = top + item.height + 2 * scroller.margin;
        const most = Math.max(0, view.contentHeight - view.height);
        if (top < view.contentY)
            view.contentY = Math.max(0, top);
        else if (bottom > view.contentY + view.height)
            view.contentY = Math.min(most, bottom - view.height);
    }

    Connections {
        target: scroller.Window.window
        function onActiveFocusItemChanged() {
            const item = scroller.Window.window.activeFocusItem;
            if (item)
                scroller.reveal(item);
        }
    }
}
