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
    // The now playing screen opened before its cover had a size.
    property bool coverFlightPending: false
    // Whether the now playing screen is open (or opening).
    property bool nowPlayingOpened: false
    // The now playing screen, once it has been opened.
    readonly property Item nowPlaying: nowPlayingLoader.item
    // What held the keyboard focus when the now playing screen opened (the
    // mini player, for a keyboard user): it gets the focus back on closing.
    property Item focusBeforeNowPlaying: null

    color: Theme.background

    function openNowPlaying() {
        if (!nowPlayingOpened)
            focusBeforeNowPlaying = Window.activeFocusItem;
        // Made on its first opening: the first page comes up without it.
        nowPlayingLoader.active = true;
        shell.nowPlayingOpened = true;
        nowPlaying.forceActiveFocus();
        // Once the screen has laid out its cover: a screen never shown before
        // lays it out only after it turns visible.
        if (nowPlaying.cover.width > 0)
            Qt.callLater(shell.flyCover, true);
        else
            shell.coverFlightPending = true;
    }
    function closeNowPlaying() {
        coverFlightPending = false;
        if (!nowPlayingOpened)
            return;
        shell.flyCover(false);
        nowPlayingOpened = false;
        const back = focusBeforeNowPlaying;
        focusBeforeNowPlaying = null;
        if (back && back.visible)
            back.forceActiveFocus();
        else
            shellNavigator.forceActiveFocus();
    }
    // The mini player's cover grows into the now playing cover, and back.
    // The screen fills the shell, so its own coordinates are the shell's once
    // its opening zoom is over.
    function flyCover(opening) {
        const small = miniPlayer.cover;
        const large = nowPlaying?.cover;
        if (!small.visible || !large || large.width <= 0)
            return;
        const smallAt = small.mapToItem(shell, 0, 0);
        const largeAt = large.mapToItem(nowPlayingLoader, 0, 0);
        const smallRect = Qt.rect(smallAt.x, smallAt.y, small.width, small.height);
        const largeRect = Qt.rect(largeAt.x, largeAt.y, large.width, large.height);
        if (opening)
            coverFlight.fly(large.imageUrl, smallRect, small.radius, largeRect, large.radius);
        else
            coverFlight.fly(large.imageUrl, largeRect, large.radius, smallRect, small.radius);
    }

    // Global keys that no focused control took.
    Keys.onPressed: event => event.accepted = shortcuts.handleKey(event.key, event.modifiers)

    ShortcutHandler {
        id: shortcuts
        onCloseRequested: shell.closeNowPlaying()
        onSearchRequested: {
            shell.closeNowPlaying();
            shellNavigator.forceActiveFocus();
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
            id: navigationBar
            objectName: "navigationBar"
            width: parent.width
            height: 80
            // The pages draw on under the strip; this ground hides their sharp
            // copy, the blurred one goes on top of it.
            color: Theme.background

            // The blur: what lies under the strip, rendered at a tenth of its
            // size and drawn back smoothly. The software renderer has no
            // shaders, and this copy is only redrawn when the pages change.
            ShaderEffectSource {
                objectName: "navigationBarBackdrop"
                anchors.fill: parent
                sourceItem: shellNavigator
                sourceRect: Qt.rect(0, shellNavigator.height + navigationBar.y,
                                    navigationBar.width, navigationBar.height)
                textureSize: Qt.size(Math.max(1, Math.round(navigationBar.width / 10)),
                                     Math.max(1, Math.round(navigationBar.height / 10)))
                smooth: true
            }
            Rectangle {
                anchors.fill: parent
                color: Theme.withAlpha(Theme.background, 0.8)
            }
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

    // Grows out of the mini player and fades in (and back on closing). By
    // address: named by type, the screen would be compiled with the shell.
    Loader {
        id: nowPlayingLoader

        anchors.fill: parent
        z: 10
        active: false
        source: "qrc:/qt/qml/Orvo/features/player/presentation/NowPlayingScreen.qml"
        visible: opacity > 0
        opacity: shell.nowPlayingOpened ? 1 : 0
        scale: shell.nowPlayingOpened ? 1 : 0.92
        transformOrigin: Item.Bottom
        onLoaded: item.coverInFlight = Qt.binding(() => coverFlight.visible)

        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }
        Behavior on scale { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
    }
    Connections {
        target: shell.nowPlaying
        function onCloseRequested() {
            shell.closeNowPlaying();
        }
    }

    CoverFlight {
        id: coverFlight
        z: 11
    }
    // Between a card's cover and its page's (album covers).
    Connections {
        target: CoverTransitions
        function onFlight(imageUrl, from, fromRadius, to, toRadius) {
            coverFlight.fly(imageUrl, shell.mapFromItem(null, from), fromRadius,
                            shell.mapFromItem(null, to), toRadius);
        }
    }
    Connections {
        target: shell.coverFlightPending ? shell.nowPlaying.cover : null
        function onWidthChanged() {
            shell.coverFlightPending = false;
            // After the layout pass has placed it too.
            Qt.callLater(shell.flyCover, true);
        }
    }
}
