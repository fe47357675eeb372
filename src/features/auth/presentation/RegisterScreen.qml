pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// Account creation: user name, password and its confirmation.
Rectangle {
    id: screen

    color: Theme.background

    RegisterViewModel {
        id: viewModel
    }

    function goBack() {
        Router.pop("/login");
    }

    // Reaches here from a field too: text fields leave Escape unhandled.
    Keys.onEscapePressed: goBack()

    function submit() {
        if (!viewModel.busy)
            viewModel.registerAccount(username.text, password.text, confirmation.text);
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Register"
        showBack: Router.current ? Router.current.canPop : false
        onBackClicked: screen.goBack()
    }

    FocusScroller {
        flickable: scroller
    }

    Flickable {
        id: scroller
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: Math.max(height, form.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {}

        ColumnLayout {
            id: form
            width: Math.min(scroller.width - 48, 480)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 0

            AppText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Create an Account"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                textStyle: AppTypography.headlineMedium()
            }
            AppTextField {
                id: username
                objectName: "usernameField"
                Layout.fillWidth: true
                Layout.topMargin: 32
                label: "Username"
                leadingIcon: "person"
                focus: true
                onAccepted: screen.submit()
            }
            AppTextField {
                id: password
                objectName: "passwordField"
                Layout.fillWidth: true
                Layout.topMargin: 16
                label: "Password"
                leadingIcon: "lock"
                obscured: true
                onAccepted: screen.submit()
            }
            AppTextField {
                id: confirmation
                objectName: "confirmPasswordField"
                Layout.fillWidth: true
                Layout.topMargin: 16
                label: "Confirm Password"
                leadingIcon: "lock_outlined"
                obscured: true
                onAccepted: screen.submit()
            }
            AppText {
                objectName: "errorText"
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: viewModel.errorMessage !== ""
                horizontalAlignment: Text.AlignHCenter
                text: viewModel.errorMessage
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                color: Theme.error
            }
            AppButton {
                objectName: "registerButton"
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: "Register"
                busy: viewModel.busy
                enabled: !viewModel.busy
                onClicked: screen.submit()
            }
            AppTextButton {
                objectName: "loginLink"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                text: "Already have an account? Login"
                onClicked: Router.pop("/login")
            }
        }
    }
}
