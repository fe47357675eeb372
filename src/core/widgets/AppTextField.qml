pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// The filled text input: 0xFF1A1A24, radius 12, inner space 16 x 14, a label
// that floats above the text once there is text or focus, an optional
// leading icon. No border when enabled, violet 1.5 px when focused, red on
// error (1.5 px when focused with an error). Obscured text shows "•".
T.TextField {
    id: control

    property string label
    property string hint
    property string leadingIcon
    property bool hasError: false
    property bool obscured: false

    readonly property bool floating: label !== "" && (activeFocus || length > 0 || preeditText !== "")

    implicitWidth: 280
    implicitHeight: 56
    leftPadding: leadingIcon !== "" ? 16 + 24 + 12 : 16
    rightPadding: 16
    topPadding: label !== "" ? 24 : 14
    bottomPadding: label !== "" ? 8 : 14
    verticalAlignment: TextInput.AlignVCenter
    echoMode: obscured ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    font: AppTypography.bodyLarge().font
    color: Theme.textPrimary
    selectionColor: Theme.withAlpha(Theme.primary, 0.4)
    selectedTextColor: Theme.textPrimary
    Accessible.name: label !== "" ? label : hint
    // Drawn by the background below; for screen readers it is the field's
    // description. Qt reports no name for a password field, whatever is
    // set, so there the description carries the label.
    placeholderText: obscured ? label : hint

    cursorDelegate: Rectangle {
        width: 2
        color: Theme.primary
        visible: control.activeFocus && control.cursorVisible
    }

    background: Rectangle {
        implicitHeight: 56
        radius: 12
        color: Theme.surfaceRaised
        border.width: control.hasError ? (control.activeFocus ? 1.5 : 1) : control.activeFocus ? 1.5 : 0
        border.color: control.hasError ? Theme.error : Theme.primary

        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: control.leadingIcon !== ""
            name: control.leadingIcon
            color: control.activeFocus ? Theme.primary : Theme.textSecondary
        }

        AppText {
            objectName: "textFieldHint"
            x: control.leftPadding
            y: control.topPadding + (control.height - control.topPadding - control.bottomPadding - height) / 2
            width: control.width - control.leftPadding - control.rightPadding
            visible: control.hint !== "" && control.length === 0 && control.preeditText === ""
                     && (control.floating || control.label === "")
            text: control.hint
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            textStyle: AppTypography.bodyMedium(Theme.textHint)
        }
        AppText {
            x: control.leftPadding
            y: control.floating ? 8 : (parent.height - height) / 2
            visible: control.label !== ""
            text: control.label
            wrapMode: Text.NoWrap
            textStyle: control.floating ? AppTypography.bodySmall(labelColor)
                                        : AppTypography.bodyMedium(labelColor)
            readonly property color labelColor: control.hasError ? Theme.error
                                               : control.activeFocus ? Theme.primary
                                                                     : Theme.textSecondary

            Behavior on y {
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
        }
    }
}
