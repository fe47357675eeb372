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

        // The mini player takes its place here, above the navigation bar.
        Item {
            id: miniPlayerSlot
            objectName: "miniPlayerSlot"
            width: parent.width
            height: childrenRect.height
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
}
