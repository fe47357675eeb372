pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// Where a Spotify redirect lands: a progress indicator while the code is
// exchanged, then the library.
Rectangle {
    id: screen

    property string code: ""
    property string error: ""

    color: Theme.background

    SpotifyCallbackViewModel {
        id: viewModel
        code: screen.code
        error: screen.error
    }

    AppBusyIndicator {
        objectName: "callbackProgress"
        anchors.centerIn: parent
    }

    // After the first frame, as the page is shown.
    Component.onCompleted: Qt.callLater(viewModel.handleCallback)
}
