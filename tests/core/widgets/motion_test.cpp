#include "app/orvo_ui.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every widget that moves on its own, placed in a window that hands itself
// to Motion as the main window does.
const struct {
    const char *name;
    const char *item;
} kAnimatedWidgets[] = {
    {"GradientBackground", "GradientBackground { anchors.fill: parent }"},
    {"ShimmerLoading", "ShimmerLoading { boxWidth: 120; boxHeight: 40 }"},
    {"AppBusyIndicator", "AppBusyIndicator {}"},
    {"AppProgressBar", "AppProgressBar { indeterminate: true }"},
};

class ReducedMotionEnv {
public:
    explicit ReducedMotionEnv(const char *value) { qputenv("ORVO_REDUCED_MOTION", value); }
    ~ReducedMotionEnv() { qunsetenv("ORVO_REDUCED_MOTION"); }
};

struct Scene {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QString error;

    explicit Scene(const char *item)
    {
        orvo::prepareOrvoUi(engine);
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Orvo\nWindow {\n"
                                     "    id: w; width: 200; height: 200\n"
                                     "    Component.onCompleted: Motion.window = w\n    ") +
                              item + "\n}\n",
                          QUrl("qrc:/test/Motion.qml"));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        error = component.errorString();
    }

    // The running state of every animation and stepping timer in the window.
    QList<bool> running() const
    {
        QList<bool> states;
        for (QObject *object : window->findChildren<QObject *>()) {
            if (object->inherits("QQuickAbstractAnimation") || object->inherits("QQmlTimer"))
                states.append(object->property("running").toBool());
        }
        return states;
    }
};

// Perpetual animations run while the window is shown and stop while it is
// hidden or minimised; they start again when it comes back.
TEST(Motion, AnimationsRunOnlyWhileTheWindowIsShown)
{
    const ReducedMotionEnv motionAllowed("0");
    for (const auto &widget : kAnimatedWidgets) {
        SCOPED_TRACE(widget.name);
        Scene scene(widget.item);
        ASSERT_NE(scene.window, nullptr) << scene.error.toStdString();
        scene.window->show();
        ASSERT_FALSE(scene.running().isEmpty());
        EXPECT_FALSE(scene.running().contains(false)) << "shown";

        scene.window->hide();
        EXPECT_FALSE(scene.running().contains(true)) << "hidden";

        scene.window->show();
        EXPECT_FALSE(scene.running().contains(false)) << "shown again";

        scene.window->showMinimized();
        ASSERT_EQ(scene.window->visibility(), QWindow::Minimized);
        EXPECT_FALSE(scene.running().contains(true)) << "minimised";

        scene.window->showNormal();
        EXPECT_FALSE(scene.running().contains(false)) << "restored";
    }
}

// When the listener asked for reduced motion, nothing moves on its own even
// in a shown window.
TEST(Motion, ReducedMotionStopsEveryAnimation)
{
    const ReducedMotionEnv reducedMotion("1");
    for (const auto &widget : kAnimatedWidgets) {
        SCOPED_TRACE(widget.name);
        Scene scene(widget.item);
        ASSERT_NE(scene.window, nullptr) << scene.error.toStdString();
        scene.window->show();
        ASSERT_FALSE(scene.running().isEmpty());
        EXPECT_FALSE(scene.running().contains(true));
    }
}

} // namespace
