pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvo

// A remote image through the cached network loader. Without an address it
// shows the placeholder (a note on 0xFF1A1A24) and makes no request; while
// loading it shows the shimmer; on error the placeholder. The image is
// decoded at memCacheWidth and clipped to a circle or to `radius`.
Item {
    id: root

    property string imageUrl
    property var imageWidth     // undefined: absent
    property var imageHeight    // undefined: absent
    property real radius: 0
    property bool circle: false
    property int fillMode: Image.PreserveAspectCrop

    readonly property int memCacheWidth: AppImageSizing.memCacheWidth(imageWidth, imageHeight)
    readonly property real placeholderIconSize: AppImageSizing.placeholderIconSize(imageWidth, imageHeight)
    readonly property real shapeRadius: circle ? Math.min(width, height) / 2 : radius
    // "placeholder", "loading" or "ready".
    readonly property string loadState: {
        if (imageUrl === "" || image.status === Image.Error || image.status === Image.Null)
            return "placeholder";
        return image.status === Image.Ready ? "ready" : "loading";
    }

    implicitWidth: Number.isFinite(imageWidth) ? imageWidth : 0
    implicitHeight: Number.isFinite(imageHeight) ? imageHeight : 0

    Rectangle {
        id: placeholder
        objectName: "appImagePlaceholder"
        anchors.fill: parent
        visible: root.loadState === "placeholder"
        radius: root.shapeRadius
        color: Theme.surfaceRaised

        AppIcon {
            anchors.centerIn: parent
            name: "music_note"
            size: root.placeholderIconSize
            color: Theme.textHint
        }
    }

    ShimmerLoading {
        objectName: "appImageShimmer"
        anchors.fill: parent
        visible: root.loadState === "loading"
        radius: root.shapeRadius
    }

    // An empty source makes no request.
    Image {
        id: image
        anchors.fill: parent
        source: root.imageUrl
        asynchronous: true
        fillMode: root.fillMode
        sourceSize.width: root.memCacheWidth
        visible: status === Image.Ready
        layer.enabled: root.shapeRadius > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: root.width
                height: root.height
                radius: root.shapeRadius
            }
        }
    }
}
