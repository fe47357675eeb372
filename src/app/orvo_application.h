#pragma once

#include "core/async/subscription.h"
#include "core/platform/allocator_tuning.h"

#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>

#include <memory>

namespace orvo {

class CrashReporter;
class OrvoAudioHandler;
class SystemMediaSession;
class TrackChangeNotice;
namespace graph {
class ProviderScope;
}

// Owns what lives as long as the program: the crash reporter, the graph
// scope with its fixed values, and the QML engine.
class OrvoApplication {
public:
    OrvoApplication();
    ~OrvoApplication();

    // Runs start-up; the window appears at its end. A failed start-up ends
    // the program.
    void start();
    QQmlApplicationEngine &engine() { return engine_; }

private:
    QCoro::Task<> startUp();

    // First, so that it is the last to go.
    HeapTrimmer heapTrimmer_{std::chrono::seconds(30)};
    std::unique_ptr<CrashReporter> crashReporter_;
    std::shared_ptr<OrvoAudioHandler> audioHandler_;
    std::unique_ptr<graph::ProviderScope> scope_;
    // Media keys and the desktop's now-playing panel.
    std::unique_ptr<SystemMediaSession> mediaSession_;
    std::unique_ptr<TrackChangeNotice> trackChangeNotice_;
    // Brings back the previous run's play queue after sign-in, then keeps it.
    Subscription playQueueRestore_;
    // Keeps the audio engine's sound in step with the settings.
    Subscription soundSettings_;
    // Trims after each navigation too.
    Subscription navigationTrims_;
    QQmlApplicationEngine engine_;
};

} // namespace orvo
