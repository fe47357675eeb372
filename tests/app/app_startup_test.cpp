/*
 * Runs AppStartup::run with steps that note their names, then checks the order, the volume sent to
 * the audio engine and the values handed on to the app. StartupRig supplies the steps and keeps
 * what they produced; a test may replace single steps before the run. The last test reads the same
 * providers with no start-up at all and expects each to throw its own message.
 */
#include "app/app_startup.h"

#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/providers/app_providers.h"
#include "features/player/data/orvo_audio_handler.h"
#include "support/fake_audio_engine.h"
#include "support/log_capture.h"
#include "support/recording_taskbar_buttons.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(__linux__)
#include <link.h>

#include <cstring>
#endif

using orvo::AppStartup;
using orvo::FakeAudioEngine;
using orvo::LogCapture;
using orvo::OrvoAudioHandler;
using orvo::runTask;
namespace graph = orvo::graph;

namespace {

// Start-up with every step recorded in the order it ran.
struct StartupRig {
    QTemporaryDir dir;
    QStringList steps;
    // The file lies in dir, so dir has to be declared before this member.
    std::shared_ptr<QSettings> preferences =
        std::make_shared<QSettings>(dir.filePath("prefs.ini"), QSettings::IniFormat);
    // Not owned: it points at the engine that was moved into the handler, and is null until the
    // "handler" step has run.
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<OrvoAudioHandler> handler;
    std::vector<graph::Override> overrides;
    // Copied at the moment the app would start, so a volume command sent later cannot pass for an
    // early one.
    QStringList engineCommandsAtRun;

    // The lambdas capture this, so the rig must stay in place and outlive the run.
    AppStartup::Steps make()
    {
        AppStartup::Steps s;
        s.loadEnvironment = [this] {
            steps << "environment";
            AppStartup::loadEnvironment(); // the tests carry no .env resource
        };
        s.openPreferences = [this]() -> QCoro::Task<std::shared_ptr<QSettings>> {
            steps << "preferences";
            // A copy spelled out: GCC 12 moves from a member named in co_return.
            co_return std::shared_ptr<QSettings>(preferences);
        };
        s.applicationSupportDirectory = [this]() -> QCoro::Task<QString> {
            steps << "directory";
            co_return dir.path();
        };
        s.createAudioHandler = [this] {
            steps << "handler";
            auto fake = std::make_unique<FakeAudioEngine>();
            // Taken before the move below, after which fake is empty.
            engine = fake.get();
            handler = std::make_shared<OrvoAudioHandler>(
                std::move(fake), std::make_shared<orvo::RecordingTaskbarButtons>());
            return handler;
        };
        s.startCrashReporting = [this](const QString &) -> QCoro::Task<> {
            steps << "crash reporting";
            co_return;
        };
        s.runApp = [this](std::vector<graph::Override> given) {
            steps << "run";
            // Relies on the "handler" step having run, since engine is null before it.
            engineCommandsAtRun = engine->commands();
            overrides = std::move(given);
        };
        return s;
    }
};

} // namespace

TEST(AppStartup, RunsItsStepsInOrderAndAppliesTheSavedVolumeBeforeTheApp)
{
    struct Case {
        const char *name;
        QVariant stored; // invalid: nothing stored
        QString volumeCommand;
        double volume;
    };
    // A value that cannot be used ends at full volume, just as if nothing were stored: "loud" is
    // no number and 7.5 is beyond the accepted range, so both expect "setVolume 1".
    const Case cases[] = {
        {"no saved volume", {}, "setVolume 1", 1.0},
        {"saved 0.35", 0.35, "setVolume 0.35", 0.35},
        {"damaged value", QStringLiteral("loud"), "setVolume 1", 1.0},
        {"out of range", 7.5, "setVolume 1", 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartupRig rig;
        if (c.stored.isValid())
            rig.preferences->setValue("player_volume", c.stored);
        LogCapture log;

        runTask(AppStartup::run(rig.make()));

        EXPECT_EQ(rig.steps, (QStringList{"environment", "preferences", "directory", "handler",
                                          "crash reporting", "run"}));
        // Comparing the whole list also shows that the volume was the only command the engine had
        // received by then.
        EXPECT_EQ(rig.engineCommandsAtRun, QStringList{c.volumeCommand});
        EXPECT_DOUBLE_EQ(rig.handler->volumeStream().value(), c.volume);
        // No .env among the resources: one debug line, and start-up went on.
        const auto envLines = log.linesStartingWith("No .env file found or error loading it: ");
        EXPECT_EQ(envLines.size(), 1);

        // A container built from the overrides that run() passed to runApp must give back the very
        // objects the steps returned, not equal copies.
        graph::ProviderContainer container(std::move(rig.overrides));
        EXPECT_EQ(container.read(orvo::audioHandlerProvider), rig.handler);
        EXPECT_EQ(container.read(orvo::sharedPreferencesProvider), rig.preferences);
        EXPECT_EQ(container.read(orvo::appDirProvider), rig.dir.path());
    }
}

#if defined(__linux__)
// Whether a shared library whose path contains `name` is loaded.
bool libraryLoaded(const char *name)
{
    struct Search {
        const char *name;
        bool found = false;
    } search{name};
    // The callback is a plain C function pointer, so the lambda captures nothing and its state
    // travels through data. Returning 0 continues the walk, which is why an earlier hit is kept
    // with the "or".
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            s->found = s->found || (info->dlpi_name && std::strstr(info->dlpi_name, s->name));
            return 0;
        },
        &search);
    return search.found;
}

TEST(AppStartup, TheProgramsHandlerTakesTheSavedVolumeWithoutLoadingLibmpv)
{
    StartupRig rig;
    rig.preferences->setValue("player_volume", 0.35);
    auto steps = rig.make();
    // This handler does not come from the rig, so rig.engine stays null; runApp has to be replaced
    // as well, because the rig's own version reads engine->commands().
    steps.createAudioHandler = [&rig] {
        rig.steps << "handler";
        rig.handler = AppStartup::createAudioHandler();
        return rig.handler;
    };
    steps.runApp = [&rig](std::vector<graph::Override>) {
        rig.steps << "run";
        // What the first page's volume control shows, already when it is built.
        EXPECT_DOUBLE_EQ(rig.handler->volumeStream().value(), 0.35);
    };

    runTask(AppStartup::run(std::move(steps)));

    EXPECT_EQ(rig.steps.last(), "run");
    // libmpv comes with the first track played, not with the window.
    EXPECT_FALSE(libraryLoaded("libmpv"));
}
#endif

TEST(AppStartup, AFailingStepEndsStartUpBeforeTheApp)
{
    StartupRig rig;
    auto steps = rig.make();
    // The co_return is never reached, but it makes the lambda a coroutine: the exception is kept
    // in the task and comes out where the task is awaited, not at the call.
    steps.applicationSupportDirectory = []() -> QCoro::Task<QString> {
        throw std::runtime_error("no disk");
        co_return QString();
    };
    EXPECT_THROW(runTask(AppStartup::run(std::move(steps))), std::runtime_error);
    EXPECT_FALSE(rig.steps.contains("run"));
}

TEST(AppProviders, WithoutStartUpEachFixedValueThrowsItsMessage)
{
    graph::ProviderContainer container;
    // Gives the text of a NotImplementedError, or "no error" if the read succeeds. Another type of
    // exception is not caught here and fails the test.
    const auto messageOf = [](auto read) -> std::string {
        try {
            read();
        } catch (const orvo::NotImplementedError &error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(messageOf([&] { container.read(orvo::audioHandlerProvider); }),
              "audioHandlerProvider not initialized in main");
    EXPECT_EQ(messageOf([&] { container.read(orvo::sharedPreferencesProvider); }),
              "sharedPreferencesProvider must be overridden in main");
    EXPECT_EQ(messageOf([&] { container.read(orvo::appDirProvider); }),
              "appDirProvider must be overridden in main");
}
