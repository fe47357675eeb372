#pragma once

#include "core/graph/provider_container.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orvo {

class OrvoAudioHandler;

// The program's start-up sequence. Each step is a replaceable piece so that
// tests can watch the order and supply fakes; every step completes before
// the next one starts.
class AppStartup {
public:
    struct Steps {
        std::function<void()> loadEnvironment = &AppStartup::loadEnvironment;
        std::function<QCoro::Task<std::shared_ptr<QSettings>>()> openPreferences =
            &AppStartup::openPreferences;
        std::function<QCoro::Task<QString>()> applicationSupportDirectory =
            &AppStartup::applicationSupportDirectory;
        std::function<std::shared_ptr<OrvoAudioHandler>()> createAudioHandler =
            &AppStartup::createAudioHandler;
        // Starts crash reporting; start-up goes on once it has started.
        std::function<QCoro::Task<>(const QString &appDir)> startCrashReporting;
        // Shows the application inside the graph scope built from the overrides.
        std::function<void(std::vector<graph::Override>)> runApp;
    };

    static QCoro::Task<> run(Steps steps);

    // The saved volume in 0.0 to 1.0; 1.0 when none (or no usable one) is stored.
    static double savedVolume(const QSettings &preferences);

    static void loadEnvironment();
    static QCoro::Task<std::shared_ptr<QSettings>> openPreferences();
    // Created when missing.
    static QCoro::Task<QString> applicationSupportDirectory();
    static std::shared_ptr<OrvoAudioHandler> createAudioHandler();
};

} // namespace orvo
