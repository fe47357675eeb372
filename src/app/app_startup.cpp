/*
 * Runs the start-up steps one after another in a coroutine, from the environment file to showing
 * the interface. The preferences, the data directory and the audio handler become provider
 * overrides, so they must be ready before runApp. An exception from a later step than the first
 * ends the sequence and reaches whoever awaits the task.
 */
#include "app/app_startup.h"

#include "core/providers/app_providers.h"
#include "core/utils/env_file.h"
#include "core/utils/log_categories.h"
#include "features/player/data/orvo_audio_handler.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

#include <cmath>
#include <stdexcept>

namespace orvo {

QCoro::Task<> AppStartup::run(Steps steps)
{
    // The UI toolkit is up: main() made the application object first.
    try {
        steps.loadEnvironment();
    } catch (const std::exception &error) {
        qCDebug(appLog).noquote() << QStringLiteral("No .env file found or error loading it: ") +
                                         QString::fromUtf8(error.what());
    }
    const std::shared_ptr<QSettings> preferences = co_await steps.openPreferences();
    const QString appDir = co_await steps.applicationSupportDirectory();
    const std::shared_ptr<OrvoAudioHandler> audioHandler = steps.createAudioHandler();
    // Done before runApp, so that the interface starts with the restored volume.
    co_await audioHandler->setVolume(savedVolume(*preferences));
    co_await steps.startCrashReporting(appDir);
    std::vector<graph::Override> overrides;
    overrides.push_back(graph::overrideWithValue(audioHandlerProvider, audioHandler));
    overrides.push_back(graph::overrideWithValue(sharedPreferencesProvider, preferences));
    overrides.push_back(graph::overrideWithValue(appDirProvider, appDir));
    steps.runApp(std::move(overrides));
}

double AppStartup::savedVolume(const QSettings &preferences)
{
    bool ok = false;
    // A missing key leaves ok false and gives 1.0. Text such as "nan" does convert, hence the
    // separate finite check: clamp would hand NaN back.
    const double volume = preferences.value(QStringLiteral("player_volume")).toDouble(&ok);
    // A damaged value must not keep the program from starting.
    if (!ok || !std::isfinite(volume))
        return 1.0;
    // A stored 1.7 becomes 1.0, and -0.2 becomes 0.0.
    return std::clamp(volume, 0.0, 1.0);
}

void AppStartup::loadEnvironment()
{
    EnvFile::load();
}

QCoro::Task<std::shared_ptr<QSettings>> AppStartup::openPreferences()
{
    // The default constructor picks the store by the organisation and application names, which
    // must be set by now.
    co_return std::make_shared<QSettings>();
}

QCoro::Task<QString> AppStartup::applicationSupportDirectory()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also succeeds when the directory already exists.
    if (path.isEmpty() || !QDir().mkpath(path))
        throw std::runtime_error("cannot create the application-support directory " +
                                 path.toStdString());
    co_return QDir(path).absolutePath();
}

std::shared_ptr<OrvoAudioHandler> AppStartup::createAudioHandler()
{
    return std::make_shared<OrvoAudioHandler>();
}

} // namespace orvo
