pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The 56-high bar pinned over a catalogue page: a back button always, and
// on 0xFF121218 with the title once the header has scrolled away.
Item {
    id: bar

    required property Flickable list
    property real headerHeight: 300
    property string title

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
        onClicked: Router.pop("/home")
    }
    AppText {
        anchors.left: back.right
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.collapse >= 1
        text: bar.title
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        textStyle: AppTypography.titleMedium()
    }
}
