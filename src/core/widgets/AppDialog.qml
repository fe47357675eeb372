pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A modal dialog: 0xFF121218, radius 20, the title in headlineSmall. Put the
// body in `contentItem` (or as children) and the actions in `footer`.
T.Dialog {
    id: dialog

    anchors.centerIn: T.Overlay.overlay
    implicitWidth: Math.min(400, (parent ? parent.width : 400) - 48)
    implicitHeight: implicitHeaderHeight + implicitContentHeight + implicitFooterHeight
                    + topPadding + bottomPadding
    padding: 24
    topPadding: 16
    modal: true
    // Takes keyboard focus when opened, so Escape closes it and Tab stays inside.
    focus: true

    // Focus goes back to what held it when the popup opened (the control that
    // opened it, for a keyboard user), not to the window.
    property Item returnFocusTo: null
    onAboutToShow: returnFocusTo = contentItem.Window.activeFocusItem
    onClosed: {
        if (returnFocusTo && returnFocusTo.visible)
            returnFocusTo.forceActiveFocus(Qt.PopupFocusReason);
        returnFocusTo = null;
    }
    dim: true

    // Screen readers meet the popup's own item, a dialog: it is named by the title.
    Binding {
        target: dialog.contentItem ? dialog.contentItem.parent : null
        property: "Accessible.name"
        value: dialog.title
    }

    header: AppText {
        visible: dialog.title !== ""
        text: dialog.title
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        textStyle: AppTypography.headlineSmall()
    }

    background: Rectangle {
        radius: 20
        color: Theme.surface
    }

    T.Overlay.modal: Rectangle {
        color: Theme.barrier
    }
}
