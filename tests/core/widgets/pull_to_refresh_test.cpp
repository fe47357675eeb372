#include "app/orvo_ui.h"
#include "support/pull_gesture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list taller than its window with the pull-to-refresh beside it; the
// window counts the refreshes asked for.
constexpr char kScene[] = R"(
import QtQuick
import Orvo
Window {
    id: window
    property int requests: 0
    property alias refreshing: pull.refreshing
    width: 200; height: 800
    Flickable {
        id: list
        objectName: "list"
        anchors.fill: parent
        contentHeight: 2000
        boundsBehavior: Flickable.DragOverBounds
    }
    PullToRefresh {
        id: pull
        list: list
        onRefreshRequested: window.requests++
    }
}
)";

// Letting go past 64 px asks for one refresh, whatever a screen would have
// chosen; a shorter pull, or one while a refresh runs, asks for none.
TEST(PullToRefresh, LettingGoPastTheThresholdAsksForOneRefresh)
{
    const struct {
        const char *name;
        qreal pull;
        bool refreshing;
        int requests;
    } cases[] = {
        {"short pull", 40, false, 0},
        {"just past the threshold", 66, false, 1},
        {"long pull", 120, false, 1},
        {"while refreshing", 120, true, 0},
    };
    QQmlEngine engine;
    orvo::prepareOrvoUi(engine);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl("qrc:/test/PullToRefresh.qml"));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->setProperty("refreshing", c.refreshing);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        auto *list = window->findChild<QQuickItem *>("list");
        ASSERT_NE(list, nullptr);

        orvo::testing::pullDown(window.get(), list, c.pull);

        EXPECT_EQ(window->property("requests").toInt(), c.requests);
    }
}

} // namespace
