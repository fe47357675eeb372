pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orvo

// A drop-down list on dark surfaces. Give it a model and its textRole and
// valueRole (by default a list of {text, value} entries); `currentValue` is
// the chosen entry's value.
T.ComboBox {
    id: control

    textRole: "text"
    valueRole: "value"
    implicitWidth: Math.max(160, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 40
    leftPadding: 12
    rightPadding: 36
    hoverEnabled: true
    Accessible.name: displayText
    // Enter opens the list, as Space does (on release, as the list takes
    // the highlighted entry on Enter's release); with the list open, Enter
    // takes the highlighted entry.
    Keys.onPressed: event => {
        if (isEnter(event) && !popup.visible)
            event.accepted = true;
    }
    Keys.onReleased: event => {
        if (isEnter(event) && !popup.visible) {
            popup.open();
            event.accepted = true;
        }
    }

    function isEnter(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter;
    }

    delegate: T.ItemDelegate {
        id: entry

        required property int index

        objectName: "dropdownEntry_" + control.valueAt(index)
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 44
        leftPadding: 16
        rightPadding: 16
        hoverEnabled: true
        highlighted: control.highlightedIndex === index
        text: control.textAt(index)

        contentItem: AppText {
            text: entry.text
            wrapMode: Text.NoWrap
            verticalAlignment: Text.AlignVCenter
            textStyle: AppTypography.bodyMedium(control.currentIndex === entry.index ? Theme.primary
                                                                                     : Theme.textPrimary)
        }
        background: Rectangle {
            color: Theme.withAlpha(Theme.primary, entry.highlighted || entry.hovered ? 0.08 : 0)
        }
    }

    contentItem: AppText {
        text: control.displayText
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        textStyle: AppTypography.bodyMedium()
    }

    indicator: AppIcon {
        x: control.width - width - 8
        y: (control.height - height) / 2
        name: "arrow_drop_down"
        color: Theme.textSecondary
    }

    background: Rectangle {
        radius: 8
        color: Theme.withAlpha(Theme.primary, control.pressed ? 0.08 : control.hovered ? 0.04 : 0)

        FocusRing {
            control: control
            controlRadius: 8
        }
    }

    popup: T.Popup {
        // Right-aligned with the control, which usually ends a row.
        x: control.width - width
        y: control.height + 4
        width: Math.max(control.width, 200)
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        topPadding: 8
        bottomPadding: 8

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
        }
        background: Rectangle {
            radius: 12
            color: Theme.surfaceRaised
            border.width: 1
            border.color: Theme.outline
        }
    }
}
