pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Orvo

// Adds one track to one of the user's playlists, or leads to the creation
// of a new one. Closes with a confirmation once the backend took the track;
// on failure it stays open. Removes itself once closed.
AppBottomSheet {
    id: sheet

    required property var track

    objectName: "addToPlaylistSheet"
    title: "Add to Playlist"
    topPadding: 12
    height: (parent ? parent.height : 0) * 0.6
    background: Item {
        clip: true
        Rectangle {
            width: parent.width
            height: parent.height + 24
            radius: 24
            color: Theme.surfaceRaised
        }
    }

    AddToPlaylistViewModel {
        id: viewModel
        track: sheet.track
        onAdded: sheet.close()
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 40
            height: 4
            radius: 2
            color: Theme.textHint
        }

        AppText {
            Layout.fillWidth: true
            Layout.margins: 16
            text: "Add to Playlist"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            textStyle: AppTypography.titleLarge()
            fontWeight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
        }

        T.ItemDelegate {
            id: createRow
            objectName: "createPlaylistRow"
            Layout.fillWidth: true
            implicitHeight: 64
            leftPadding: 16
            rightPadding: 16
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            focus: true
            Accessible.name: "Create New Playlist"
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                sheet.close();
                Router.push("/create-playlist");
            }
            background: Rectangle {
                color: createRow.hovered ? Theme.withAlpha(Theme.primary, 0.04) : "transparent"
                FocusRing {
                    control: createRow
                    anchors.margins: 2
                    controlRadius: 8
                }
            }
            contentItem: RowLayout {
                spacing: 16
                Rectangle {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    radius: 8
                    color: Theme.primary
                    AppIcon {
                        anchors.centerIn: parent
                        name: "add"
                        color: "white"
                    }
                }
                AppText {
                    Layout.fillWidth: true
                    text: "Create New Playlist"
                    textStyle: AppTypography.bodyLarge()
                    fontWeight: Font.DemiBold
                }
            }
        }

        AppDivider {
            Layout.fillWidth: true
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PageStateView {
                id: pageView
                anchors.fill: parent
                pageState: viewModel.pageState
                empty: viewModel.playlists.length === 0
                emptyText: "No playlists available"
            }

            ListView {
                id: list
                anchors.fill: parent
                clip: true
                visible: pageView.showsContent
                model: viewModel.playlists
                Accessible.role: Accessible.List
                Accessible.name: "Add to Playlist"
                ScrollBar.vertical: AppScrollBar {}

                delegate: T.ItemDelegate {
                    id: row

                    required property var modelData
                    required property int index

                    objectName: "playlistRow" + index
                    width: list.width
                    implicitHeight: 64
                    leftPadding: 16
                    rightPadding: 16
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: row.modelData.name + ", " + row.modelData.subtitle
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: viewModel.addTo(modelData.id, modelData.name)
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
                        AppImage {
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 48
                            imageUrl: row.modelData.coverUrl
                            imageWidth: 48
                            imageHeight: 48
                            radius: 8
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            AppText {
                                Layout.fillWidth: true
                                text: row.modelData.name
                                textStyle: AppTypography.bodyLarge()
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                wrapMode: Text.NoWrap
                            }
                            AppText {
                                Layout.fillWidth: true
                                text: row.modelData.subtitle
                                textStyle: AppTypography.bodySmall(Theme.textSecondary)
                            }
                        }
                    }
                }
            }
        }
    }
}
