pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvo

// The scroll bar of pages and lists, named for screen readers.
ScrollBar {
    Accessible.name: L10n.scrollBar
}
