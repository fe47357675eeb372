pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// The shared track row: optional number, cover, title, artist (with the
// offline mark), duration, and the options button, or a `trailing` view in
// its place. A long press or a right click opens the options sheet when
// there is no trailing view.
T.ItemDelegate {
    id: tile
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    // As PlayerViewModel.track gives it: id, title, artistName, coverUrl,
    // durationText, ...
    required property var track
    required property bool isPlaying
    property string indexLabel
    // Shown in place of the options button (the queue passes a remove button).
    property Item trailing: null

    implicitWidth: 320
    implicitHeight: 64
    leftPadding: 16
    rightPadding: 8
    hoverEnabled: true
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onMenuPressed: if (!tile.trailing) tile.showTrackOptions()
    // Read as one item: "title, artist, duration", then its states.
    Accessible.role: Accessible.ListItem
    Accessible.name: [tile.track.title ?? "", tile.track.artistName ?? "", tile.track.durationText ?? "",
                      tile.isPlaying ? L10n.playingState : "",
                      viewModel.downloaded ? L10n.downloadedState : ""].filter(part => part !== "").join(", ")

    function showTrackOptions() {
        const sheet = optionsSheet.createObject(T.Overlay.overlay, { track: tile.track });
        sheet.open();
    }

    onPressAndHold: if (!trailing) showTrackOptions()
    onTrailingChanged: if (trailing) trailing.parent = trailingSlot
    Component.onCompleted: if (trailing) trailing.parent = trailingSlot

    // Takes the right button away from the row, which would play it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: if (!tile.trailing) tile.showTrackOptions()
    }

    Component {
        id: optionsSheet
        TrackOptionsSheet {}
    }

    TrackTileViewModel {
        id: viewModel
        trackId: tile.track.id ?? ""
    }

    background: Rectangle {
        color: tile.hovered ? Theme.withAlpha(Theme.primary, 0.04) : "transparent"
        FocusRing {
            control: tile
            anchors.margins: 2
            controlRadius: 8
        }
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            visible: tile.indexLabel !== ""
            Layout.preferredWidth: 32
            Layout.fillHeight: true
            Layout.rightMargin: -4

            AppIcon {
                anchors.centerIn: parent
                visible: tile.isPlaying
                name: "equalizer"
                size: 20
                color: Theme.primary
            }
            AppText {
                anchors.centerIn: parent
                visible: !tile.isPlaying
                text: tile.indexLabel
                textStyle: AppTypography.bodyMedium(Theme.textSecondary)
            }
        }

        AppImage {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            imageUrl: tile.track.coverUrl ?? ""
            imageWidth: 48
            imageHeight: 48
            radius: 8
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            AppText {
                objectName: "trackTileTitle"
                Layout.fillWidth: true
                text: tile.track.title ?? ""
                textStyle: AppTypography.bodyLarge()
                color: tile.isPlaying ? Theme.primary : Theme.textPrimary
                fontWeight: tile.isPlaying ? Font.Bold : Font.Normal
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                AppText {
                    Layout.fillWidth: true
                    text: tile.track.artistName ?? ""
                    textStyle: AppTypography.bodySmall(Theme.textSecondary)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
                AppIcon {
                    objectName: "offlineIcon"
                    visible: viewModel.downloaded
                    name: "offline_pin"
                    size: 14
                    color: Theme.offline
                }
            }
        }

        AppText {
            text: tile.track.durationText ?? ""
            textStyle: AppTypography.bodySmall(Theme.textSecondary)
        }

        Item {
            id: trailingSlot
            visible: tile.trailing !== null
            Layout.leftMargin: 8 - 12
            implicitWidth: tile.trailing ? tile.trailing.implicitWidth : 0
            implicitHeight: tile.trailing ? tile.trailing.implicitHeight : 0
        }

        AppIconButton {
            objectName: "trackOptionsButton"
            visible: tile.trailing === null
            iconName: "more_vert"
            text: L10n.moreOptionsFor.arg(tile.track.title ?? "")
            onClicked: tile.showTrackOptions()
        }
    }
}
