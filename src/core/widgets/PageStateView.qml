pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// What a page (or a sheet's body) shows in place of its content: the violet
// spinner while loading, the error or the not-found message centred, and,
// when the content is empty, `emptyText` or the children given to it.
// Refresh (F5) on the error asks the page to try again. Lay it over the
// content and show the content while `showsContent`; a whole page gives it
// the focus while it shows (`focus: visible`), so that it gets the page's keys.
Item {
    id: view

    property pageState pageState
    // Whether the loaded content has nothing to show.
    property bool empty: false
    property string emptyText
    property string notFoundText
    property string errorMessage: "Error: " + pageState.errorText
    default property alias emptyContent: emptyBox.data

    readonly property bool showsContent: pageState.status === PageState.Ready && !empty

    signal retryRequested

    visible: !showsContent
    Keys.onPressed: event => {
        if (event.matches(StandardKey.Refresh) && view.pageState.status === PageState.Error) {
            view.retryRequested();
            event.accepted = true;
        }
    }

    AppBusyIndicator {
        objectName: "pageSpinner"
        anchors.centerIn: parent
        width: 36
        height: 36
        visible: view.pageState.status === PageState.Loading
    }
    AppText {
        objectName: "pageMessage"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        visible: view.pageState.status === PageState.Error
                 || view.pageState.status === PageState.NotFound
        text: view.pageState.status === PageState.Error ? view.errorMessage : view.notFoundText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textStyle: AppTypography.bodyLarge()
    }
    Item {
        id: emptyBox
        anchors.fill: parent
        visible: view.pageState.status === PageState.Ready && view.empty

        AppText {
            anchors.centerIn: parent
            visible: view.emptyText !== ""
            text: view.emptyText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textStyle: AppTypography.bodyMedium(Theme.textSecondary)
        }
    }
}
