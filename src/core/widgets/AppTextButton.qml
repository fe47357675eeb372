pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// The text button: violet text in labelLarge, radius 12, violet feedback.
T.Button {
    id: control
    // Tab gives focus, a click does not: the global keys stay with the window.
    focusPolicy: Qt.TabFocus

    property color foregroundColor: Theme.primary
    property bool outlined: false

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
    // Enter activates, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: AppText {
        text: control.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textStyle: AppTypography.labelLarge(control.enabled ? control.foregroundColor
                                                            : Theme.textHint)
    }

    background: Rectangle {
        implicitHeight: 40
        radius: 12
        color: Theme.withAlpha(Theme.primary, control.pressed ? 0.08 : control.hovered ? 0.04 : 0)
        border.width: control.outlined ? 1 : 0
        border.color: Theme.outline

        FocusRing {
            control: control
            controlRadius: 12
        }
    }
}
