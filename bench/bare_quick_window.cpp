// The start-up benchmark's yardstick: a bare Qt Quick window with a long
// list, started and traced the same way as the program.
#include "app/first_frame_trace.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        Window {
            width: 1280
            height: 800
            visible: true
            color: "#121212"
            ListView {
                anchors.fill: parent
                model: 10000
                delegate: Text {
                    required property int index
                    text: "Row " + index
                    color: "white"
                    font.pixelSize: 14
                }
            }
        }
    )");
    if (engine.rootObjects().isEmpty())
        return 1;
    orvo::firstframetrace::traceFirstFrame(
        qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
    return app.exec();
}
