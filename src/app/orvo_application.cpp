#include "app/orvo_application.h"

#include <QCoreApplication>
#include <QUrl>

namespace orvo {

OrvoApplication::OrvoApplication() = default;
OrvoApplication::~OrvoApplication() = default;

void OrvoApplication::start()
{
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine_, &QQmlApplicationEngine::objectCreationFailed, QCoreApplication::instance(),
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvo/app/Main.qml")));
}

} // namespace orvo
