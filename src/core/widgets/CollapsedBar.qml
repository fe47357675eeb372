pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The 56-high bar pinned over a catalogue page: a back button always, the
// page's own buttons (its children) at the right end, and on 0xFF121218 with
// the title once the header has scrolled away.
Item {
    id: bar

    required property Flickable list
    property real headerHeight: 300
    property string title
    property var titleStyle: AppTypography.titleMedium()
    // Where back leads when no page lies beneath.
    property string backFallback: "/home"
    default property alias actions: actionRow.data

    readonly property real collapse: Math.min(1, Math.max(0, (list.contentY - list.originY) / (headerHeight - height)))

    anchors.top: parent.top
    anchors.left: parent.left
    anchors.right: parent.right
    height: 56
    z: 5

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
        opacity: bar.collapse >= 1 ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 120 }
        }
    }
    AppIconButton {
        id: back
        objectName: "pageBack"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        iconName: "arrow_back"
        iconColor: Theme.textPrimary
        text: L10n.backLabel
        onClicked: Router.pop(bar.backFallback)
    }
    AppText {
        anchors.left: back.right
        anchors.right: actionRow.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.collapse >= 1
        text: bar.title
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        textStyle: bar.titleStyle
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
