pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The options of one track: a header with cover, title and artist, then
// Play Next, Add to Playlist, View Artist and (with an album title) View
// Album. Each entry first closes the sheet. Removes itself once closed.
AppBottomSheet {
    id: sheet

    required property var track
    // The home cards' sheet keeps its texts in English in both languages.
    property bool englishTexts: false

    objectName: "trackOptionsSheet"
    title: L10n.moreOptionsFor.arg(sheet.track.title ?? "")

    TrackOptionsViewModel {
        id: viewModel
        track: sheet.track
    }

    Component {
        id: addToPlaylistSheet
        AddToPlaylistSheet {}
    }

    component OptionRow: T.ItemDelegate {
        id: row

        property string iconName

        Layout.fillWidth: true
        implicitHeight: 56
        leftPadding: 24
        rightPadding: 24
        hoverEnabled: true
        // Item delegates take no Tab focus by default; these rows are the sheet's controls.
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.MenuItem
        Accessible.name: text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        background: Rectangle {
            color: row.hovered ? Theme.withAlpha(Theme.primary, 0.04) : "transparent"
            FocusRing {
                control: row
                anchors.margins: 2
                controlRadius: 8
            }
        }
        contentItem: RowLayout {
            spacing: 16
            AppIcon {
                name: row.iconName
                color: Theme.textPrimary
            }
            AppText {
                Layout.fillWidth: true
                text: row.text
                textStyle: AppTypography.bodyLarge()
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            spacing: 16

            AppImage {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                imageUrl: sheet.track.coverUrl ?? ""
                imageWidth: 48
                imageHeight: 48
                radius: 8
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    Layout.fillWidth: true
                    text: sheet.track.title ?? ""
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    textStyle: AppTypography.titleMedium()
                    fontWeight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
                AppText {
                    Layout.fillWidth: true
                    text: sheet.track.artistName ?? ""
                    textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
            }
        }

        AppDivider {
            Layout.fillWidth: true
        }

        OptionRow {
            objectName: "playNextOption"
            text: sheet.englishTexts ? "Play Next" : L10n.playNext
            iconName: "queue_play_next"
            focus: true
            onClicked: {
                sheet.close();
                viewModel.playNext();
            }
        }
        OptionRow {
            objectName: "addToPlaylistOption"
            text: sheet.englishTexts ? "Add to Playlist" : L10n.addToPlaylist
            iconName: "playlist_add"
            onClicked: {
                // In the sheet's overlay: a sheet closed while it still rises
                // leaves the window at once, and this row with it.
                const next = addToPlaylistSheet.createObject(sheet.parent, {
                    track: sheet.track, returnFocusTo: sheet.returnFocusTo });
                // The new sheet gives the focus back when it closes: this
                // one, closing behind it, must not take it from it.
                sheet.returnFocusTo = null;
                sheet.keepAlive = true;
                sheet.close();
                next.closed.connect(sheet.destroy);
                next.open();
            }
        }
        OptionRow {
            objectName: "viewArtistOption"
            text: sheet.englishTexts ? "View Artist" : L10n.viewArtist
            iconName: "person"
            onClicked: {
                sheet.close();
                viewModel.viewArtist();
            }
        }
        OptionRow {
            objectName: "viewAlbumOption"
            visible: viewModel.hasAlbum
            text: sheet.englishTexts ? "View Album" : L10n.viewAlbum
            iconName: "album"
            onClicked: {
                sheet.close();
                viewModel.viewAlbum();
            }
        }
    }
}
