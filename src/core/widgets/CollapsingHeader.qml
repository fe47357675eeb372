pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The picture at the top of a catalogue page, as the list's header: full
// width, fading into the page background, zooming when the list is pulled
// past its top. The pinned bar above the list is CollapsedBar.
Item {
    id: header

    required property Flickable list
    property real expandedHeight: 300
    // Put the picture in as children; it fills the header.
    default property alias picture: pictureSlot.data
    property string title

    implicitHeight: expandedHeight

    Item {
        id: pictureSlot
        anchors.fill: parent
        clip: true
        readonly property real pull: Math.max(0, -header.list.verticalOvershoot)
        transform: Scale {
            origin.x: header.width / 2
            origin.y: header.height
            xScale: 1 + pictureSlot.pull / header.expandedHeight
            yScale: xScale
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.background }
        }
    }
    AppText {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        text: header.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        textStyle: AppTypography.titleMedium()
        style: Text.Raised
        styleColor: "black"
    }
}
