pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The cover that flies from one view's cover to another's while the now
// playing screen opens or closes (the two views share the element). The
// rectangles are in this item's parent's coordinates.
AppImage {
    id: flight

    property rect to

    objectName: "coverFlight"
    visible: motion.running
    imageWidth: 500
    imageHeight: 500

    function fly(url, from, fromRadius, target, targetRadius) {
        imageUrl = url;
        x = from.x;
        y = from.y;
        width = from.width;
        height = from.height;
        radius = fromRadius;
        to = target;
        cornerTo.to = targetRadius;
        motion.restart();
    }

    ParallelAnimation {
        id: motion

        NumberAnimation { target: flight; property: "x"; to: flight.to.x; duration: 500; easing.type: Easing.OutCubic }
        NumberAnimation { target: flight; property: "y"; to: flight.to.y; duration: 500; easing.type: Easing.OutCubic }
        NumberAnimation { target: flight; property: "width"; to: flight.to.width; duration: 500; easing.type: Easing.OutCubic }
        NumberAnimation { target: flight; property: "height"; to: flight.to.height; duration: 500; easing.type: Easing.OutCubic }
        NumberAnimation { id: cornerTo; target: flight; property: "radius"; duration: 500; easing.type: Easing.OutCubic }
    }
}
