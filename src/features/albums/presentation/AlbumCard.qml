pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// An album in a row of albums: the cover, the title and the artist, 150
// wide with 16 to its right. A click opens the album; the right button or
// the menu key opens `options` for it.
T.AbstractButton {
    id: card
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property string albumId
    property string albumTitle
    property string artistName
    property string artistId
    property string coverUrl
    property real size: 150
    // Makes the album's options sheet (an AlbumOptionsSheet).
    property Component options

    implicitWidth: size + 16
    implicitHeight: column.implicitHeight
    hoverEnabled: true
    Accessible.name: artistName !== "" ? albumTitle + ", " + artistName : albumTitle
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onMenuPressed: card.openOptions()
    onClicked: {
        // The cover flies into the album page's header.
        CoverTransitions.depart("album_cover_" + albumId, cover, coverUrl, 12);
        Router.push(Locations.album(albumId));
    }

    function openOptions() {
        if (options)
            options.createObject(T.Overlay.overlay, { albumTitle: albumTitle, artistName: artistName,
                                                      artistId: artistId, coverUrl: coverUrl }).open();
    }

    // Takes the right button away from the card, which would open the album.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: card.openOptions()
    }

    contentItem: Column {
        id: column
        width: card.size
        spacing: 0

        AppImage {
            id: cover
            imageUrl: card.coverUrl
            imageWidth: card.size
            imageHeight: card.size
            width: card.size
            height: card.size
            radius: 12
        }
        Item {
            width: 1
            height: 8
        }
        AppText {
            width: card.size
            text: card.albumTitle
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            textStyle: AppTypography.bodyLarge()
            fontWeight: Font.Bold
        }
        AppText {
            width: card.size
            text: card.artistName !== "" ? card.artistName : "Unknown Artist"
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
        }
    }

    background: Item {
        Rectangle {
            width: card.size
            height: parent.height
            radius: 12
            color: Theme.withAlpha(Theme.primary, card.pressed ? 0.08 : card.hovered ? 0.04 : 0)

            FocusRing {
                control: card
                controlRadius: 12
            }
        }
    }
}
