#include "app/orvo_application.h"
#include "core/platform/allocator_tuning.h"
#include "core/theme/app_fonts.h"
#include "core/utils/command_line.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(OrvoPlugin)

int main(int argc, char *argv[])
{
    orvo::tuneAllocator();

    // Help and the version need no display, so they are answered before the
    // GUI starts. Qt's own options (-platform ...) are still in argv here;
    // they only count once the GUI application has taken them out.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const orvo::CommandLine early(rawArguments);
        early.helpRequested() || early.versionRequested()) {
        // Names the program in the usage line.
        const QCoreApplication console(argc, argv);
        std::fputs(qPrintable(early.versionRequested() ? orvo::CommandLine::versionText()
                                                       : early.helpText()),
                   stdout);
        return 0;
    }

    QGuiApplication app(argc, argv);
    if (const QString error = orvo::CommandLine(QCoreApplication::arguments()).errorText();
        !error.isEmpty()) {
        std::fprintf(stderr, "%s\nTry 'orvo --help'.\n", qPrintable(error));
        return 2;
    }
    orvo::AppFonts::startLoading();
    // Ties the windows to the installed desktop entry (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVO_APP_ID));
    orvo::OrvoApplication orvoApp;
    orvoApp.start();
    return app.exec();
}
