pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// One destination of the navigation bar: an outlined icon, filled and
// violet on a violet pill when selected, and its label in labelSmall.
T.AbstractButton {
    id: destination
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property string label
    property string iconName
    property bool selected: false

    hoverEnabled: true
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: clicked()
    // Enter activates, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Rectangle {
            id: indicator
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            width: 64
            height: 32
            radius: 16
            color: destination.selected ? Theme.withAlpha(Theme.primary, 0.2)
                                        : Theme.withAlpha(Theme.primary, destination.hovered ? 0.04 : 0)

            FocusRing {
                control: destination
                controlRadius: 16
            }
            AppIcon {
                anchors.centerIn: parent
                name: destination.selected ? destination.iconName : destination.iconName + "_outlined"
                color: destination.selected ? Theme.primary : Theme.textSecondary
            }
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: indicator.bottom
            anchors.topMargin: 4
            text: destination.label
            wrapMode: Text.NoWrap
            textStyle: AppTypography.labelSmall(destination.selected ? Theme.primary : Theme.textSecondary)
        }
    }
}
