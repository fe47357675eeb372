pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The frame around the main pages: the shell navigator, then at the bottom
// the mini player (while a track is current) and the navigation bar on a
// translucent strip.
Rectangle {
    id: shell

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

                Repeater {
                    model: [
                        {label: L10n.homeTab, icon: "home"},
                        {label: L10n.searchTab, icon: "search"},
                        {label: L10n.libraryTab, icon: "library_music"}
                    ]

                    NavigationDestination {
                        required property var modelData
                        required property int index

                        objectName: "navigationDestination" + index
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        label: modelData.label
                        iconName: modelData.icon
                        selected: viewModel.selectedIndex === index
                        onClicked: Router.go(viewModel.locationForIndex(index))
                    }
                }
            }
        }
    }
}
