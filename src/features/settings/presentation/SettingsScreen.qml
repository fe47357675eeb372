pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// The settings page: language, streaming quality, information, sign-out.
Rectangle {
    id: screen

    color: Theme.background

    SettingsViewModel {
        id: viewModel
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: L10n.settingsTitle
        showBack: true
        onBackClicked: Router.pop("/home")
    }

    Flickable {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 0

            AppText {
                text: L10n.languageLabel
                textStyle: AppTypography.titleMedium()
                color: Theme.lightViolet
                fontWeight: Font.Bold
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: languageRow.implicitHeight + 16
                radius: 16
                color: Theme.surface
                border.width: 1
                border.color: Theme.outline

                RowLayout {
                    id: languageRow
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 8
                    spacing: 16

                    AppIcon {
                        name: "language"
                        color: Theme.primary
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: L10n.languageLabel
                        textStyle: AppTypography.bodyLarge()
                    }
                    AppDropdown {
                        id: languageChoice
                        objectName: "languageDropdown"
                        model: [
                            {text: L10n.systemDefault, value: "system"},
                            {text: L10n.english, value: "en"},
                            {text: L10n.french, value: "fr"}
                        ]
                        currentIndex: ["system", "en", "fr"].indexOf(viewModel.language)
                        onActivated: index => viewModel.setLanguage(["system", "en", "fr"][index])
                    }
                }
            }

            AppText {
                Layout.topMargin: 32
                Layout.fillWidth: true
                text: L10n.streamingQuality
                textStyle: AppTypography.titleMedium()
                color: Theme.lightViolet
                fontWeight: Font.Bold
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: qualities.implicitHeight
                radius: 16
                color: Theme.surface
                border.width: 1
                border.color: Theme.outline

                Column {
                    id: qualities
                    width: parent.width

                    Repeater {
                        model: [
                            {title: L10n.qualityLow, subtitle: L10n.qualityLowDescription, value: "low"},
                            {title: L10n.qualityMedium, subtitle: L10n.qualityMediumDescription, value: "medium"},
                            {title: L10n.qualityHigh, subtitle: L10n.qualityHighDescription, value: "high"}
                        ]

                        QualityRow {
                            required property var modelData
                            required property int index

                            objectName: "quality_" + modelData.value
                            width: qualities.width
                            title: modelData.title
                            subtitle: modelData.subtitle
                            selected: viewModel.audioQuality === modelData.value
                            showDivider: index > 0
                            onClicked: viewModel.setAudioQuality(modelData.value)
                        }
                    }
                }
            }

            AppText {
                Layout.topMargin: 48
                Layout.fillWidth: true
                text: L10n.infoTroubleshooting
                textStyle: AppTypography.titleMedium()
                color: Theme.textSecondary
                fontWeight: Font.Bold
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 12
                implicitHeight: info.implicitHeight + 32
                radius: 12
                color: Theme.surfaceRaised

                Column {
                    id: info
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 4

                    AppText {
                        width: parent.width
                        text: "App Version: " + (viewModel.version || "...")
                        textStyle: AppTypography.bodySmall()
                    }
                    AppText {
                        width: parent.width
                        text: "Default Codec: Opus"
                        textStyle: AppTypography.bodySmall()
                    }
                }
            }

            AppButton {
                objectName: "signOutButton"
                Layout.topMargin: 32
                Layout.fillWidth: true
                text: L10n.signOut
                backgroundColor: Theme.error
                onClicked: viewModel.signOut()
            }
        }
    }
}
