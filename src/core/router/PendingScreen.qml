pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvo

// The temporary page of a route whose screen comes later: it names the
// route, the location and the parameters, and links to the other pages.
Rectangle {
    id: screen

    property var page: ({})
    readonly property var params: page.params ?? {}

    color: Theme.background

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12

        AppText {
            objectName: "pendingRoute"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.page.pattern ?? ""
            textStyle: AppTypography.headlineMedium()
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.page.location ?? ""
            textStyle: AppTypography.bodyMedium(Theme.textSecondary)
        }
        Repeater {
            model: Object.keys(screen.params)
            AppText {
                required property string modelData
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: modelData + " = " + screen.params[modelData]
                textStyle: AppTypography.bodyMedium(Theme.lightViolet)
            }
        }
        AppText {
            Layout.fillWidth: true
            Layout.topMargin: 12
            horizontalAlignment: Text.AlignHCenter
            text: "This page is not built yet."
            textStyle: AppTypography.bodySmall()
        }
        AppOutlinedButton {
            objectName: "pendingSettingsLink"
            Layout.alignment: Qt.AlignHCenter
            visible: screen.page.pattern !== "/settings"
            text: L10n.settingsTitle
            onClicked: Router.push("/settings")
        }
    }
}
