pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// The settings page: language, streaming quality, sound, information, sign-out.
Rectangle {
    id: screen

    color: Theme.background

    SettingsViewModel {
        id: viewModel
    }

    KeyboardShortcutList {
        id: shortcutList
    }

    // As the back arrow; an open list closes first on its own Escape.
    Keys.onEscapePressed: Router.pop("/home")

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: L10n.settingsTitle
        showBack: true
        onBackClicked: Router.pop("/home")
    }

    FocusScroller {
        flickable: page
    }

    Flickable {
        id: page
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 0

            AppText {
                text: L10n.languageLabel
                Accessible.role: Accessible.Heading
                Accessible.name: text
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
                        Accessible.name: L10n.languageLabel
                        textRole: "title"
                        valueRole: "value"
                        model: viewModel.languageChoices
                        currentIndex: viewModel.languageChoices.selectedIndex
                        displayText: viewModel.languageChoices.selectedTitle
                        onActivated: index => viewModel.setLanguage(viewModel.languageChoices.valueAt(index))
                    }
                }
            }

            AppText {
                Layout.topMargin: 32
                Layout.fillWidth: true
                text: L10n.streamingQuality
                Accessible.role: Accessible.Heading
                Accessible.name: text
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

                // One Tab stop: the selected choice (the first when none
                // is); the arrow keys move between choices and select.
                Column {
                    id: qualities
                    width: parent.width

                    readonly property int tabStop: Math.max(viewModel.qualityChoices.selectedIndex, 0)

                    function move(from, step) {
                        const to = (from + step + repeater.count) % repeater.count;
                        repeater.itemAt(to).forceActiveFocus(Qt.TabFocusReason);
                        viewModel.setAudioQuality(viewModel.qualityChoices.valueAt(to));
                    }

                    Repeater {
                        id: repeater
                        model: viewModel.qualityChoices

                        QualityRow {
                            required property string title
                            required property string subtitle
                            required property string value
                            required property bool selected
                            required property int index

                            objectName: "quality_" + value
                            width: qualities.width
                            text: title
                            description: subtitle
                            checked: selected
                            showDivider: index > 0
                            focusPolicy: index === qualities.tabStop ? Qt.TabFocus : Qt.NoFocus
                            onClicked: viewModel.setAudioQuality(value)
                            Keys.onUpPressed: qualities.move(index, -1)
                            Keys.onDownPressed: qualities.move(index, 1)
                            Keys.onLeftPressed: qualities.move(index, -1)
                            Keys.onRightPressed: qualities.move(index, 1)
                        }
                    }
                }
            }

            AppText {
                Layout.topMargin: 32
                Layout.fillWidth: true
                text: L10n.soundTitle
                textStyle: AppTypography.titleMedium()
                color: Theme.lightViolet
                fontWeight: Font.Bold
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: sound.implicitHeight + 24
                radius: 16
                color: Theme.surface
                border.width: 1
                border.color: Theme.outline

                ColumnLayout {
                    id: sound
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    anchors.leftMargin: 16
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        AppText {
                            Layout.fillWidth: true
                            text: L10n.loudnessNormalisation
                            textStyle: AppTypography.bodyLarge()
                        }
                        AppDropdown {
                            objectName: "normalisationDropdown"
                            Accessible.name: L10n.loudnessNormalisation + ": " + displayText
                            textRole: "title"
                            valueRole: "value"
                            model: viewModel.normalisationChoices
                            currentIndex: viewModel.normalisationChoices.selectedIndex
                            displayText: viewModel.normalisationChoices.selectedTitle
                            onActivated: index => viewModel.setNormalisation(viewModel.normalisationChoices.valueAt(index))
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        visible: viewModel.normalised
                        spacing: 16
                        AppText {
                            text: L10n.preampLabel
                            textStyle: AppTypography.bodyLarge()
                        }
                        AppSlider {
                            id: preampSlider
                            objectName: "preampSlider"
                            Layout.fillWidth: true
                            Accessible.name: L10n.preampLabel
                            from: -12
                            to: 12
                            stepSize: 1
                            snapMode: Slider.SnapAlways
                            value: viewModel.preamp
                            onMoved: viewModel.setPreamp(value)
                        }
                        AppText {
                            text: (viewModel.preamp > 0 ? "+" : "") + viewModel.preamp + " dB"
                            textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        AppText {
                            Layout.fillWidth: true
                            text: L10n.equaliserLabel
                            textStyle: AppTypography.bodyLarge()
                        }
                        AppDropdown {
                            objectName: "equaliserPresetDropdown"
                            Accessible.name: L10n.equaliserLabel + ": " + displayText
                            textRole: "title"
                            valueRole: "value"
                            model: viewModel.equaliserPresetChoices
                            currentIndex: viewModel.equaliserPresetChoices.selectedIndex
                            displayText: viewModel.equaliserPresetChoices.selectedTitle
                            onActivated: index => viewModel.setEqualiserPreset(viewModel.equaliserPresetChoices.valueAt(index))
                        }
                    }

                    // Moving a band makes the curve the listener's own.
                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 4

                        Repeater {
                            model: viewModel.equaliserBands

                            EqualiserSlider {
                                required property string modelData
                                required property int index

                                objectName: "equaliserBand_" + index
                                band: modelData
                                Accessible.name: L10n.equaliserLabel + " " + modelData
                                value: viewModel.equaliserGains[index]
                                onMoved: viewModel.setEqualiserBand(index, value)
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 32
                implicitHeight: noticeRow.implicitHeight + 24
                radius: 16
                color: Theme.surface
                border.width: 1
                border.color: Theme.outline

                RowLayout {
                    id: noticeRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 12

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            Layout.fillWidth: true
                            text: L10n.trackChangeNotice
                            textStyle: AppTypography.bodyLarge()
                        }
                        AppText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: L10n.trackChangeNoticeDescription
                            textStyle: AppTypography.bodyMedium(Theme.textSecondary)
                        }
                    }
                    // Follows the stored setting: a press asks for the change.
                    AppSwitch {
                        id: noticeSwitch
                        objectName: "trackChangeNoticeSwitch"
                        Accessible.name: L10n.trackChangeNotice
                        checked: viewModel.trackChangeNotice
                        onToggled: {
                            viewModel.setTrackChangeNotice(checked);
                            checked = Qt.binding(() => viewModel.trackChangeNotice);
                        }
                    }
                }
            }

            AppText {
                Layout.topMargin: 48
                Layout.fillWidth: true
                text: L10n.infoTroubleshooting
                Accessible.role: Accessible.Heading
                Accessible.name: text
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
                    AppText {
                        objectName: "keyboardShortcutsLine"
                        width: parent.width
                        topPadding: 8 + halfLeading
                        text: "Keyboard shortcuts"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        textStyle: AppTypography.bodySmall()
                        fontWeight: Font.Bold
                    }
                    Repeater {
                        model: shortcutList.entries

                        AppText {
                            required property var modelData

                            width: info.width
                            text: modelData.keys + "  " + modelData.description
                            textStyle: AppTypography.bodySmall(Theme.textSecondary)
                        }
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
