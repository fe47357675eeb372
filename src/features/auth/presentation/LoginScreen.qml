pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orvo

// Sign-in with user name and password.
Rectangle {
    id: screen

    color: Theme.background

    LoginViewModel {
        id: viewModel
    }

    function submit() {
        if (!viewModel.busy)
            viewModel.login(username.text, password.text);
    }

    AppBar {
        id: appBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Login"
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
                text: "Welcome Back"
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
                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: "Login"
                busy: viewModel.busy
                enabled: !viewModel.busy
                onClicked: screen.submit()
            }
            AppTextButton {
                objectName: "registerLink"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
                text: "Don't have an account? Register"
                onClicked: Router.push("/register")
            }
        }
    }
}
