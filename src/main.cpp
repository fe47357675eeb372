#include "app/orvo_application.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrvoPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    orvo::OrvoApplication orvoApp;
    orvoApp.start();
    return app.exec();
}
