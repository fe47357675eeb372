pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The options of an album row or card: the album in a header, then "View
// Artist", which closes the sheet and opens the artist's page when the
// album names an artist.
AppBottomSheet {
    id: sheet

    property string albumTitle
    property string artistName
    property string artistId
    property string coverUrl
    // The catalogue pages are in English; the search page follows the language.
    property string viewArtistText: "View Artist"

    title: L10n.moreOptionsFor.arg(albumTitle)

    topPadding: 16

    // Darker than the other sheets.
    background: Item {
        clip: true
        Rectangle {
            width: parent.width
            height: parent.height + 20
            radius: 20
            color: Theme.surface
        }
    }

    ColumnLayout {
        id: entries
        width: sheet.availableWidth
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16

            AppImage {
                imageUrl: sheet.coverUrl
                imageWidth: 48
                imageHeight: 48
                radius: 8
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                AppText {
                    Layout.fillWidth: true
                    text: sheet.albumTitle
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    textStyle: AppTypography.titleMedium()
                }
                AppText {
                    Layout.fillWidth: true
                    text: sheet.artistName !== "" ? sheet.artistName : "Unknown Artist"
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                    textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                }
            }
        }
        AppDivider {
            Layout.fillWidth: true
        }
        CatalogueRow {
            id: viewArtistEntry
            objectName: "viewArtistEntry"
            Layout.fillWidth: true
            focus: true
            title: sheet.viewArtistText
            leadingSize: 24
            // The sheet's one control: Tab finds no other, so it shows the
            // ring here (a control only rings on focus that came by keyboard).
            Keys.onTabPressed: viewArtistEntry.showKeyboardFocus()
            Keys.onBacktabPressed: viewArtistEntry.showKeyboardFocus()
            function showKeyboardFocus() {
                focus = false;
                forceActiveFocus(Qt.TabFocusReason);
            }
            onClicked: {
                const artistId = sheet.artistId;
                sheet.close();
                if (artistId !== "")
                    Router.push(Locations.artist(artistId));
            }

            AppIcon {
                anchors.centerIn: parent
                name: "person"
            }
        }
    }
}
