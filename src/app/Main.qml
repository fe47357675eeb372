pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvo

ApplicationWindow {
    id: window

    title: "Orvo"
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: Theme.background
    locale: Qt.locale(L10n.localeName)

    Component.onCompleted: Motion.window = window

    OrvoApp {
        objectName: "orvoApp"
        anchors.fill: parent
    }
}
