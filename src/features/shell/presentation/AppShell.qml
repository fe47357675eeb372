pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The frame around the main pages: the shell navigator, then at the bottom
// the mini player (while a track is current) and the navigation bar on a
// translucent strip.
Rectangle {
    id: shell

    // What floating content (snack bars) stays above.
    readonly property real overlayInset: bottomArea.height

    color: Theme.background

    function openNowPlaying() {
        nowPlaying.opened = true;
        nowPlaying.forceActiveFocus();
    }
    function closeNowPlaying() {
        nowPlaying.opened = false;
        shellNavigator.forceActiveFocus();
    }

    // Global keys that no focused control took.
    Keys.onPressed: event => event.accepted = shortcuts.handleKey(event.key, event.modifiers)

    ShortcutHandler {
        id: shortcuts
        onCloseRequested: if (nowPlaying.opened) shell.closeNowPlaying()
        onSearchRequested: {
            shell.closeNowPlaying();
            Router.go("/search");
            // A search page already shown stays as it is: ready to type again.
            const screen = shellNavigator.currentItem?.screen;
            if (screen?.focusField)
                screen.focusField();
        }
    }

    AppShellViewModel {
        id: viewModel
        location: Router.location
    }

    Navigator {
        id: shellNavigator
        objectName: "shellNavigator"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomArea.top
        focus: true
        pages: Router.current ? Router.current.shellPages : []
    }

    Column {
        id: bottomArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The mini player, above the navigation bar while a track is current.
        Item {
            id: miniPlayerSlot
            objectName: "miniPlayerSlot"
            width: parent.width
            height: miniPlayer.implicitHeight

            MiniPlayer {
                id: miniPlayer
                objectName: "miniPlayer"
                anchors.fill: parent
                onOpenRequested: shell.openNowPlaying()
            }
        }

        Rectangle {
            objectName: "navigationBar"
            width: parent.width
            height: 80
            color: Theme.withAlpha(Theme.background, 0.8)

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.withAlpha(Theme.outline, 0.5)
            }

            RowLayout {
                anchors.fill: parent
                anchors.topMargin: 1
                spacing: 0

                // A fixed count, so that a language switch relabels the
                // destinations instead of rebuilding them (and losing focus).
                Repeater {
                    model: 3

                    NavigationDestination {
                        required property int index

                        objectName: "navigationDestination" + index
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        label: [L10n.homeTab, L10n.searchTab, L10n.libraryTab][index]
                        iconName: ["home", "search", "library_music"][index]
                        selected: viewModel.selectedIndex === index
                        onClicked: Router.go(viewModel.locationForIndex(index))
                    }
                }
            }
        }
    }

    // Grows out of the mini player and fades in (and back on closing).
    NowPlayingScreen {
        id: nowPlaying

        property bool opened: false

        anchors.fill: parent
        z: 10
        visible: opacity > 0
        opacity: opened ? 1 : 0
        scale: opened ? 1 : 0.92
        transformOrigin: Item.Bottom
        onCloseRequested: shell.closeNowPlaying()

        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }
        Behavior on scale { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
    }
}
