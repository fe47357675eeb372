pragma ComponentBehavior: Bound
import QtQuick
import Orvo

// The top bar of a page: transparent and flat, the title centred in
// titleLarge, an optional back button (back arrow in 0xFFF0F0F5) on the left.
Item {
    id: bar

    property string title
    property bool showBack: false

    signal backClicked

    implicitHeight: 56

    AppIconButton {
        objectName: "appBarBack"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.showBack
        iconName: "arrow_back"
        iconColor: Theme.textPrimary
        text: L10n.backLabel
        onClicked: bar.backClicked()
    }

    AppText {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * 56)
        text: bar.title
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        horizontalAlignment: Text.AlignHCenter
        textStyle: AppTypography.titleLarge()
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
