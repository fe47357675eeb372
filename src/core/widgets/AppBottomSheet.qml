pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A modal sheet that rises from the bottom: 0xFF1A1A24, top corners of
// radius 20, barrier 0x80000000. Put the content in it as children.
// Screen readers meet it as a dialog named by `title`.
// Every sheet is made when it is asked for, in the window's overlay
// (`component.createObject(T.Overlay.overlay, {...}).open()`), and is gone
// once it closes.
T.Drawer {
    id: sheet

    property string title
    // Kept past its closing while a sheet it opened is still up.
    property bool keepAlive: false

    parent: T.Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    implicitHeight: Math.min(implicitContentHeight + topPadding + bottomPadding,
                             (parent ? parent.height : 0) * 0.9)
    topPadding: 24
    bottomPadding: 16
    modal: true
    dim: true
    // Takes keyboard focus when opened, so Escape closes it and Tab stays inside.
    focus: true
    // The popup's own item is what screen readers meet (a dialog); it takes
    // no attached properties from here, so the name is bound onto it.
    Binding {
        target: sheet.contentItem ? sheet.contentItem.parent : null
        property: "Accessible.name"
        value: sheet.title
    }

    // Focus goes back to what held it when the popup opened (the control that
    // opened it, for a keyboard user), not to the window. A sheet that takes
    // another's place is given that one's.
    property Item returnFocusTo: null
    onAboutToShow: if (!returnFocusTo) returnFocusTo = contentItem.Window.activeFocusItem
    onClosed: {
        if (returnFocusTo && returnFocusTo.visible)
            returnFocusTo.forceActiveFocus(Qt.PopupFocusReason);
        returnFocusTo = null;
        if (!keepAlive)
            destroy();
    }
    // The drawer slides by its position: without these it never leaves the
    // bottom edge.
    enter: Transition {
        SmoothedAnimation {
            velocity: 5
        }
    }
    exit: Transition {
        SmoothedAnimation {
            velocity: 5
        }
    }

    background: Item {
        clip: true
        Rectangle {
            width: parent.width
            height: parent.height + 20
            radius: 20
            color: Theme.surfaceRaised
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.barrier
    }
}
