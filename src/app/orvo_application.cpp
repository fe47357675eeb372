/*
 * Wires the program's long-lived objects into the start-up sequence and keeps them as members
 * until exit. start() sets the application's names and launches the startUp() coroutine, which
 * fills in the steps and hands them to AppStartup::run(). The steps share state through the
 * members: the audio handler made in one is used again in runApp, which builds the graph scope
 * first and then loads the interface that depends on it. The media session and the track notice
 * come last, because they need the loaded window. Failures while loading QML or in a step end the
 * program with exit code 1.
 */
#include "app/orvo_application.h"

#include "app/app_startup.h"
#include "app/first_frame_trace.h"
#include "app/orvo_app_view_model.h"
#include "app/orvo_ui.h"
#include "core/graph/provider_scope.h"
#include "core/platform/crash_reporter.h"
#include "core/platform/desktop_notifier.h"
#include "core/platform/taskbar_buttons.h"
#include "core/router/app_router_provider.h"
#include "core/utils/app_config.h"
#include "core/utils/log_categories.h"
#include "features/auth/auth_providers.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/player_providers.h"
#include "features/player/presentation/system_media_session.h"
#include "features/player/presentation/track_change_notice.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

namespace orvo {

OrvoApplication::OrvoApplication() = default;
// Defined here, where the types the header only forward-declares are complete, as unique_ptr needs
// to delete them. Members go in reverse order of declaration: the engine with its views first,
// then the subscriptions, and the graph scope only after them.
OrvoApplication::~OrvoApplication() = default;

void OrvoApplication::start()
{
    // Where the preferences and the application-support directory live.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvo"));
    // A QCoro task starts running at once and goes on when its handle is dropped, so start()
    // returns at the first suspension and the names must already be set.
    startUp();
}

QCoro::Task<> OrvoApplication::startUp()
{
    // Steps not replaced below keep their defaults; startCrashReporting and runApp have none.
    AppStartup::Steps steps;
    steps.createAudioHandler = [this] {
        audioHandler_ = AppStartup::createAudioHandler();
        return audioHandler_;
    };
    steps.startCrashReporting = [this](const QString &appDir) {
        // Held as a member because init() is awaited and the reporter has to outlive this lambda.
        crashReporter_ =
            std::make_unique<CrashReporter>(QDir(appDir).filePath(QStringLiteral("crash_reports")));
        return crashReporter_->init(
            [](CrashReportOptions &options) { options.dsn = AppConfig::crashEndpoint(); });
    };
    steps.runApp = [this](std::vector<graph::Override> overrides) {
        scope_ = std::make_unique<graph::ProviderScope>(std::move(overrides));
        // The callback does nothing; storing the subscription is what matters, since a dropped one
        // cancels itself.
        playQueueRestore_ = scope_->container().listen(queueRestoreProvider, [](const auto &) {});
        navigationTrims_ = scope_->container().listen(
            appRouterProvider,
            [this](const std::shared_ptr<AppRouter> &router) {
                QObject::connect(router.get(), &AppRouter::changed, router.get(),
                                 [this] { heapTrimmer_.trimSoon(); });
            },
            true);
        // Pages wait for the sign-in state, a round trip to the keychain:
        // started now, it overlaps with loading the interface.
        scope_->container().read(authStateProvider);
        soundSettings_ = applySoundSettings(scope_->container());
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        prepareOrvoUi(engine_);
        // Connected before load(), which can already report the failure. Queued, because exit()
        // has no effect until the event loop runs.
        QObject::connect(
            &engine_, &QQmlApplicationEngine::objectCreationFailed, QCoreApplication::instance(),
            [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvo/app/Main.qml")));
        const auto roots = engine_.rootObjects();
        if (auto *window =
                roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first())) {
            firstframetrace::traceFirstFrame(window);
            // Pages appear once the sign-in state is known.
            if (auto *app = window->findChild<OrvoAppViewModel *>()) {
                const auto tracePageFrame = firstframetrace::traceNextFrame(window, "first page frame");
                // The trace counts the first swap after it is armed: now if the state is known,
                // otherwise at the signal.
                if (app->signInStatusKnown())
                    tracePageFrame();
                else
                    QObject::connect(app, &OrvoAppViewModel::signInStatusKnownChanged, window,
                                     tracePageFrame, Qt::SingleShotConnection);
            }
            audioHandler_->taskbarButtons().attachWindow(window);
            mediaSession_ = std::make_unique<SystemMediaSession>(
                scope_->container(),
                [window = QPointer<QQuickWindow>(window)] {
                    // The session can outlive the window, so the pointer may have become null.
                    if (!window)
                        return;
                    if (window->windowState() & Qt::WindowMinimized)
                        window->showNormal();
                    window->show();
                    window->raise();
                    window->requestActivate();
                },
                [] { QCoreApplication::quit(); });
            trackChangeNotice_ = std::make_unique<TrackChangeNotice>(
                scope_->container(),
                [window = QPointer<QQuickWindow>(window)] { return window && window->isActive(); },
                DesktopNotifier::createForPlatform());
        }
    };
    try {
        co_await AppStartup::run(std::move(steps));
    } catch (const std::exception &error) {
        qCCritical(appLog).noquote()
            << QStringLiteral("Start-up failed: ") + QString::fromUtf8(error.what());
        // Queued: start-up may fail before the event loop runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
}

} // namespace orvo
