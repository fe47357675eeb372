pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// The filled button: violet, white text in labelLarge, radius 12 (100 for a
// pill), an optional icon before the text. While `busy` a 20 x 20 spinner
// stands in place of the text.
T.Button {
    id: control
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property bool busy: false
    property color backgroundColor: Theme.primary
    property color foregroundColor: Theme.onPrimary
    property real radius: 12
    property string iconName
    // Override the label style's weight and letter spacing when set.
    property int fontWeight: -1
    property real letterSpacing: -1

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 24
    rightPadding: 24
    topPadding: 14
    bottomPadding: 14
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: clicked()
    // Enter activates, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: Math.max(content.implicitHeight, 20)

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            visible: !control.busy

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                name: control.iconName
                size: 20
                color: label.color
            }
            AppText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                wrapMode: Text.NoWrap
                textStyle: AppTypography.labelLarge(control.enabled ? control.foregroundColor
                                                                    : Theme.textSecondary)
                fontWeight: control.fontWeight
                letterSpacing: control.letterSpacing
            }
        }
        AppBusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            strokeWidth: 2
            visible: control.busy
        }
    }

    background: Rectangle {
        implicitHeight: 48
        radius: control.radius
        color: control.enabled ? control.backgroundColor : Theme.withAlpha(Theme.textPrimary, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.foregroundColor
            opacity: control.pressed ? 0.12 : control.hovered ? 0.06 : 0
        }
        FocusRing {
            control: control
            controlRadius: control.radius
        }
    }
}
