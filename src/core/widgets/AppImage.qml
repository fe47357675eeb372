pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// A remote image through the cached network loader. Without an address it
// shows the placeholder (a note on 0xFF1A1A24) and makes no request; while
// loading it shows the shimmer; on error the placeholder. The image is
// decoded at memCacheWidth (never above its own size) and clipped to a
// circle (centred in a box that is not square) or to a rectangle with
// corner radius `radius`.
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

    // The image's shape: the whole box, or the largest circle centred in it.
    Item {
        id: shape
        objectName: "appImageShape"
        anchors.centerIn: parent
        width: root.circle ? Math.min(root.width, root.height) : root.width
        height: root.circle ? Math.min(root.width, root.height) : root.height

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

        // An empty source makes no request. The picture is decoded without
        // a fill mode, which would have Qt scale a smaller picture up to the
        // decode width (a 500-pixel cover made 3840 pixels square, 56 MiB,
        // behind a 1280-wide header); the frame crops or fits it instead.
        Item {
            id: frame
            objectName: "appImageFrame"
            anchors.fill: parent
            clip: true
            // Drawn through the mask instead while there is one.
            visible: image.status === Image.Ready && !masked.active

            Image {
                id: image
                objectName: "appImageImage"

                readonly property real fitScale: {
                    if (implicitWidth <= 0 || implicitHeight <= 0)
                        return 1;
                    const across = frame.width / implicitWidth;
                    const down = frame.height / implicitHeight;
                    return root.fillMode === Image.PreserveAspectFit ? Math.min(across, down)
                                                                    : Math.max(across, down);
                }
                readonly property bool keepsAspect: root.fillMode === Image.PreserveAspectCrop
                                                    || root.fillMode === Image.PreserveAspectFit

                anchors.centerIn: parent
                width: keepsAspect ? implicitWidth * fitScale : frame.width
                height: keepsAspect ? implicitHeight * fitScale : frame.height
                source: root.imageUrl
                asynchronous: true
                sourceSize.width: root.memCacheWidth
            }
        }
        // Masking is a shader effect, which the software renderer does not
        // have: there the image keeps square corners rather than vanishing.
        // By address, so that the effects are not even loaded there.
        Loader {
            id: masked
            anchors.fill: parent
            active: root.shapeRadius > 0 && image.status === Image.Ready
                    && GraphicsInfo.api !== GraphicsInfo.Unknown
                    && GraphicsInfo.api !== GraphicsInfo.Software
            source: "AppImageMask.qml"
            onLoaded: {
                item.source = frame;
                item.maskSource = mask;
            }
        }

        Rectangle {
            id: mask
            anchors.fill: parent
            radius: root.shapeRadius
            visible: false
            layer.enabled: true
        }
    }
}
