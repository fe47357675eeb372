pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// The text button: violet text in labelLarge (or `textStyle`), radius 12
// (100 for a pill), violet feedback, an optional icon before the text.
T.Button {
    id: control
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property color foregroundColor: Theme.primary
    property bool outlined: false
    property color borderColor: Theme.outline
    property real radius: 12
    property string iconName
    property var textStyle: AppTypography.labelLarge(enabled ? foregroundColor : Theme.textHint)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    hoverEnabled: true
    Accessible.name: text
    Accessible.onPressAction: clicked()
    // Enter activates, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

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
                textStyle: control.textStyle
            }
        }
    }

    background: Rectangle {
        implicitHeight: 40
        radius: control.radius
        color: Theme.withAlpha(Theme.primary, control.pressed ? 0.08 : control.hovered ? 0.04 : 0)
        border.width: control.outlined ? 1 : 0
        border.color: control.borderColor

        FocusRing {
            control: control
            controlRadius: control.radius
        }
    }
}
