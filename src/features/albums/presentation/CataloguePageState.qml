pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// What a catalogue page shows before its item: the violet spinner while
// loading, "Error: " and the error, or the not-found message, centred.
Item {
    id: state

    // "loading", "error", "notFound" or "ready" (shows nothing).
    property string status
    property string errorText
    property string notFoundText

    visible: status !== "ready"
    // Holds the page's keys (Escape goes back) while the item is not shown.
    focus: visible

    AppBusyIndicator {
        objectName: "pageSpinner"
        anchors.centerIn: parent
        width: 36
        height: 36
        visible: state.status === "loading"
    }
    AppText {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        horizontalAlignment: Text.AlignHCenter
        visible: state.status === "error" || state.status === "notFound"
        text: state.status === "error" ? "Error: " + state.errorText : state.notFoundText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textStyle: AppTypography.bodyLarge()
    }
}
