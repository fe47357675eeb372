pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// A new playlist: an empty one from the form, one imported from a pasted
// Deezer or Qobuz link, or one of the connected Spotify account's playlists.
Rectangle {
    id: screen

    color: Theme.background

    PlaylistCreateViewModel {
        id: viewModel
    }

    function save() {
        viewModel.save(nameField.text, descriptionField.text, publicSwitch.checked);
    }

    function importLink() {
        viewModel.importFromUrl(linkField.text);
    }

    // Reaches here from a field too: text fields leave Escape unhandled.
    Keys.onEscapePressed: Router.pop("/library")

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: L10n.createPlaylistTitle
        showBack: true
        onBackClicked: Router.pop("/library")

        AppTextButton {
            objectName: "saveButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.saveLabel
            enabled: !viewModel.busy
            onClicked: screen.save()
        }
    }

    ColumnLayout {
        objectName: "importProgress"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: viewModel.busy
        spacing: 16

        AppBusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 40
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Importing playlist... (this will take a few seconds)"
            textStyle: AppTypography.bodyMedium(Theme.textSecondary)
        }
        AppText {
            objectName: "progressText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: text !== "" && text !== "Importing playlist... (this will take a few seconds)"
            text: viewModel.progressText
            textStyle: AppTypography.bodySmall(Theme.lightViolet)
        }
    }

    FocusScroller {
        flickable: page
    }

    Flickable {
        id: page
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !viewModel.busy
        contentHeight: form.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}

        ColumnLayout {
            id: form
            width: Math.min(page.width - 48, 640)
            x: (page.width - width) / 2
            y: 24
            spacing: 0

            AppTextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                label: "Playlist Name"
                hint: "My Awesome Mix"
                hasError: viewModel.nameError !== ""
                focus: true
                onAccepted: screen.save()
            }
            AppText {
                objectName: "nameError"
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.leftMargin: 16
                visible: viewModel.nameError !== ""
                text: viewModel.nameError
                textStyle: AppTypography.bodySmall(Theme.error)
            }
            AppTextField {
                id: descriptionField
                objectName: "descriptionField"
                Layout.fillWidth: true
                Layout.topMargin: 16
                label: "Description (Optional)"
                hint: "A mix of the best songs"
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: 64
                spacing: 16
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    // The labels toggle the switch too, as a row would.
                    TapHandler {
                        onTapped: publicSwitch.toggle()
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: "Public Playlist"
                        textStyle: AppTypography.bodyLarge()
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: "Anyone with the link can see it"
                        textStyle: AppTypography.bodySmall(Theme.textSecondary)
                    }
                }
                AppSwitch {
                    id: publicSwitch
                    objectName: "publicSwitch"
                    Accessible.name: "Public Playlist"
                }
            }

            AppText {
                Layout.fillWidth: true
                Layout.topMargin: 32
                text: "Import from Link (Deezer, Qobuz)"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                textStyle: AppTypography.titleMedium()
                fontWeight: Font.Bold
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                spacing: 12
                AppTextField {
                    id: linkField
                    objectName: "linkField"
                    Layout.fillWidth: true
                    label: "Playlist URL"
                    hint: viewModel.exampleLink
                    onAccepted: screen.importLink()
                }
                AppButton {
                    objectName: "importLinkButton"
                    text: "Import"
                    enabled: !viewModel.busy
                    onClicked: screen.importLink()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 32
                spacing: 8
                AppText {
                    Layout.fillWidth: true
                    text: "Import from Spotify"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    textStyle: AppTypography.titleMedium()
                    fontWeight: Font.Bold
                }
                AppIconButton {
                    objectName: "spotifyRefreshButton"
                    visible: viewModel.spotifyConnected
                    enabled: !viewModel.busy
                    iconName: "refresh"
                    text: L10n.refreshLabel
                    onClicked: viewModel.refreshSpotifyPlaylists()
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.topMargin: 12
                implicitHeight: spotifyArea.implicitHeight

                ColumnLayout {
                    id: spotifyArea
                    width: parent.width
                    spacing: 0

                    AppBusyIndicator {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 32
                        implicitHeight: 32
                        visible: viewModel.spotifyState.status === PageState.Loading
                                 || (viewModel.spotifyConnected && viewModel.playlistsState.status === PageState.Loading)
                    }
                    AppText {
                        Layout.fillWidth: true
                        visible: viewModel.spotifyState.status === PageState.Error
                        text: "Error loading Spotify status"
                        color: Theme.error
                    }
                    AppButton {
                        objectName: "connectSpotifyButton"
                        Layout.alignment: Qt.AlignHCenter
                        visible: viewModel.spotifyState.status === PageState.Ready && !viewModel.spotifyConnected
                        enabled: !viewModel.busy
                        text: "Connect with Spotify"
                        backgroundColor: Theme.spotify
                        foregroundColor: "white"
                        onClicked: viewModel.connectSpotify()
                    }
                    AppText {
                        objectName: "spotifyPlaylistsError"
                        Layout.fillWidth: true
                        visible: viewModel.spotifyConnected && viewModel.playlistsState.status === PageState.Error
                        text: "Failed to load playlists: " + viewModel.playlistsState.errorText
                        color: Theme.error
                    }
                    AppText {
                        Layout.fillWidth: true
                        visible: viewModel.spotifyConnected && viewModel.playlistsState.status === PageState.Ready
                                 && viewModel.spotifyPlaylists.length === 0
                        text: "No playlists found on your account."
                        textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                    }
                    Repeater {
                        model: viewModel.spotifyConnected && viewModel.playlistsState.status === PageState.Ready
                               ? viewModel.spotifyPlaylists : []

                        ColumnLayout {
                            id: playlistRow
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0

                            AppDivider {
                                Layout.fillWidth: true
                                visible: playlistRow.index > 0
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                Layout.topMargin: 8
                                Layout.bottomMargin: 8
                                spacing: 16

                                Item {
                                    implicitWidth: 48
                                    implicitHeight: 48
                                    AppImage {
                                        anchors.fill: parent
                                        visible: playlistRow.modelData.image !== ""
                                        imageUrl: playlistRow.modelData.image
                                        imageWidth: 48
                                        imageHeight: 48
                                        radius: 4
                                    }
                                    Rectangle {
                                        anchors.fill: parent
                                        visible: playlistRow.modelData.image === ""
                                        color: Theme.surfaceRaised
                                        AppIcon {
                                            anchors.centerIn: parent
                                            name: "music_note"
                                        }
                                    }
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    text: playlistRow.modelData.name
                                    elide: Text.ElideRight
                                    wrapMode: Text.NoWrap
                                    fontWeight: Font.Bold
                                }
                                AppButton {
                                    objectName: "spotifyImport_" + playlistRow.modelData.id
                                    text: "Import"
                                    Accessible.name: text + " " + playlistRow.modelData.name
                                    enabled: !viewModel.busy
                                    backgroundColor: Theme.spotify
                                    foregroundColor: "white"
                                    onClicked: viewModel.importSpotifyPlaylist(playlistRow.modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
