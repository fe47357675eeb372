/*
 * Runs the audio engine on the real libmpv, alone or under the audio handler, with generated tone
 * files and mostly the null output. Calls on the engine are finished with runTask, and what the
 * player reports later is waited for. Some tests swap the library loader to hold the load, make it
 * fail or count the players made, which shows how the engine behaves while it has no player yet.
 * The engine must then keep the wishes it was given, fail the right caller and leave no player
 * behind.
 */
#include "core/async/run_task.h"
#include "features/player/data/mpv_audio_engine.h"
#include "features/player/data/orvo_audio_handler.h"
#include "support/pending_tasks.h"
#include "support/recording_taskbar_buttons.h"
#include "support/snack_bar_recorder.h"
#include "tone_file.h"

#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;
using orvo::AudioEngineError;
using orvo::AudioSource;
using orvo::LoopMode;
using orvo::MediaItem;
using orvo::MpvAudioEngine;
using orvo::ProcessingState;
using orvo::runTask;
using orvo::waitUntil;
using orvo::testing::writeTone;

namespace {

// Loads libmpv on the engine's worker only once released, and counts the
// players created and destroyed through it.
class HeldLibrary {
public:
    // Opens the gate also when a test returns early, so that a waiting loader does not block its
    // worker thread for good.
    ~HeldLibrary() { release(); }

    // The closure keeps a pointer to this object, so the object has to outlive the loads; the
    // tests declare it before the engine. Without file names the default libmpv is loaded.
    orvo::MpvAudioEngine::LibraryLoader loader(QStringList fileNames = {})
    {
        return [this, fileNames] {
            // Counted before the wait, so loads() == 1 tells that a load has begun, not that it
            // has ended.
            ++loads_;
            {
                // The lock covers only the wait, and the load itself runs without it. A release
                // that came earlier lets the wait pass at once.
                std::unique_lock lock(mutex_);
                released_.wait(lock, [this] { return isReleased_; });
            }
            const auto real = fileNames.isEmpty() ? orvo::MpvLibrary::loadDefault()
                                                  : orvo::MpvLibrary::load(fileNames);
            // The replacements below capture nothing and reach the real functions through these
            // statics, so both are set before the library is handed out.
            realCreate = real->create;
            realTerminateDestroy = real->terminateDestroy;
            auto counting = std::make_shared<orvo::MpvLibrary>(*real);
            counting->create = [] {
                ++created;
                return realCreate();
            };
            counting->terminateDestroy = [](mpv_handle *handle) {
                realTerminateDestroy(handle);
                // Counted after the real call returns, so the count stands for players that are
                // fully gone.
                ++destroyed;
            };
            return std::shared_ptr<const orvo::MpvLibrary>(counting);
        };
    }
    void release()
    {
        const std::lock_guard lock(mutex_);
        isReleased_ = true;
        released_.notify_all();
    }
    int loads() const { return loads_; }

    // Never reset: a test notes the value before it starts and checks the difference.
    static inline std::atomic_int created = 0;
    static inline std::atomic_int destroyed = 0;

private:
    static inline decltype(&mpv_create) realCreate = nullptr;
    static inline decltype(&mpv_terminate_destroy) realTerminateDestroy = nullptr;
    std::atomic_int loads_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
};

class MpvAudioEngineTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // The id is also the file name, so two items with one id in a test would share a file.
    MediaItem itemFor(const QString &id, double seconds)
    {
        const QString path = writeTone(dir.filePath(id + ".wav"), seconds);
        MediaItem item;
        item.id = id;
        item.title = id;
        item.extras = {{"url", QUrl::fromLocalFile(path).toString()}};
        return item;
    }
};

} // namespace

TEST_F(MpvAudioEngineTest, HandlerPlaysAFileThroughLibmpvAndMovesOnWhenItEnds)
{
    auto engine = std::make_unique<MpvAudioEngine>(QStringLiteral("null"));
    // The handler takes the engine over, so this reference is the test's way to watch it and is
    // valid only while the handler lives.
    MpvAudioEngine &player = *engine;
    auto taskbar = std::make_shared<orvo::RecordingTaskbarButtons>();
    orvo::OrvoAudioHandler handler(std::move(engine), taskbar);
    // Collected from before the first item is added, so a completed state anywhere along the way
    // would be seen.
    QList<ProcessingState> states;
    auto watch =
        player.processingStateStream().subscribe([&](ProcessingState s) { states.append(s); });

    runTask(handler.addQueueItem(itemFor("first", 1.0)));
    runTask(handler.addQueueItem(itemFor("second", 1.0)));
    // Queuing the first item already opens it: the engine is ready before play() is called.
    EXPECT_EQ(player.processingState(), ProcessingState::ready);
    runTask(handler.play());

    ASSERT_TRUE(waitUntil([&] { return player.playing() && player.position() > 0us; }));
    EXPECT_TRUE(handler.playbackState().value().playing);
    EXPECT_EQ(taskbar->describe().at(1), "assets/icons/pause.ico|Pause");
    const auto early = player.position();
    // A further 100 ms tells running playback from a single jump above zero.
    ASSERT_TRUE(waitUntil([&] { return player.position() >= early + 100ms; }));

    // The index alone could change before the second item plays, so all three are asked for
    // together.
    ASSERT_TRUE(waitUntil([&] {
        return handler.currentIndex() == 1 && player.processingState() == ProcessingState::ready &&
               player.playing();
    }));
    // Prepared while the first played, the second followed it with no stop.
    EXPECT_FALSE(states.contains(ProcessingState::completed));
    EXPECT_EQ(handler.mediaItem().value()->id, "second");

    // The end of the queue stops playback, and the state says so.
    ASSERT_TRUE(waitUntil([&] { return player.processingState() == ProcessingState::idle; }));
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(handler.playbackState().value().playing);
    EXPECT_EQ(handler.currentIndex(), 1);
    // The engine's answer to that stop may still be on its way.
    orvo::testing::finishPendingTasks();
}

TEST_F(MpvAudioEngineTest, OpeningAMissingFileFailsForTheCaller)
{
    MpvAudioEngine player(QStringLiteral("null"));
    const AudioSource missing{QUrl::fromLocalFile(dir.filePath("missing.wav")), {}};
    // The failure comes out of the awaited task, and the engine is back at idle afterwards.
    EXPECT_THROW(runTask(player.setAudioSource(missing, 0us)), AudioEngineError);
    EXPECT_EQ(player.processingState(), ProcessingState::idle);
    // Nothing open: seeking has nothing to move and is no failure.
    EXPECT_NO_THROW(runTask(player.seek(1s)));
}

TEST_F(MpvAudioEngineTest, AMissingAudioDeviceIsReportedAndNothingPlays)
{
    // A sound server that is not there: libmpv finds no output.
    const QByteArray server = qgetenv("PULSE_SERVER");
    // The variable belongs to the whole process, so it is set before the engine is created and put
    // back at the end.
    qputenv("PULSE_SERVER", "unix:" + dir.filePath("no-such-socket").toUtf8());
    MpvAudioEngine player(QStringLiteral("pulse"));
    // Opening succeeds without a device. The failure shows only once playback is asked for, and
    // then as a count on a stream, not as an exception from play().
    EXPECT_NO_THROW(runTask(player.setAudioSource(
        {QUrl::fromLocalFile(writeTone(dir.filePath("tone.wav"), 2.0)), {}}, 0us)));
    runTask(player.play());
    EXPECT_TRUE(waitUntil([&] { return player.outputFailureStream().value() == 1; }));
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.processingState(), ProcessingState::idle);
    // A null array means the variable was not set at all, so it is removed instead of being set to
    // an empty value. An ASSERT above would return before this and leave the changed value to
    // later tests.
    if (server.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", server);
}

TEST_F(MpvAudioEngineTest, VolumeLoopModeAndSeekAreReportedBack)
{
    MpvAudioEngine player(QStringLiteral("null"));
    runTask(player.setVolume(0.35));
    ASSERT_TRUE(waitUntil([&] { return std::abs(player.volumeStream().value() - 0.35) < 1e-9; }));

    runTask(player.setLoopMode(LoopMode::one));
    EXPECT_EQ(player.loopMode(), LoopMode::one);

    runTask(player.setAudioSource(
        {QUrl::fromLocalFile(writeTone(dir.filePath("tone.wav"), 2.0)), {}}, 0us));
    // The duration is empty until it is known, hence the check before it is dereferenced; the 2 s
    // tone may come out less than 50 ms off.
    ASSERT_TRUE(waitUntil(
        [&] { return player.duration() && std::chrono::abs(*player.duration() - 2s) < 50ms; }));
    runTask(player.seek(1500ms));
    // A seek to 1500 ms may land a little early, so 1400 ms is enough. Nothing plays here, so only
    // the seek can have moved the position this far.
    ASSERT_TRUE(waitUntil([&] { return player.position() >= 1400ms; }));
    EXPECT_FALSE(player.playing());
    EXPECT_THROW(runTask(player.setVolume(-1.0)), AudioEngineError);
}

TEST_F(MpvAudioEngineTest, TheVolumeSetBeforeThePlayerStartsIsTheOneItPlaysAt)
{
    MpvAudioEngine player(QStringLiteral("null"));
    QList<double> volumes;
    // Subscribed before the volume is set, so the first entry may be the earlier volume; the check
    // below starts at the second.
    auto watch = player.volumeStream().subscribe([&](double v) { volumes.append(v); });

    // Known at once, before libmpv is even loaded.
    runTask(player.setVolume(0.35));
    EXPECT_DOUBLE_EQ(player.volume(), 0.35);

    runTask(player.setAudioSource({QUrl::fromLocalFile(writeTone(dir.filePath("t.wav"), 1.0)), {}},
                                  0us));
    runTask(player.play());
    ASSERT_TRUE(waitUntil([&] { return player.playing() && player.position() > 0us; }));
    // The player came up at the saved volume: it never reported another one.
    for (const double volume : volumes.mid(1))
        EXPECT_NEAR(volume, 0.35, 1e-9);
    // The temporary engine lives until the end of the full expression, so it is still there while
    // the task runs. 2.0 is refused although no source was ever opened.
    EXPECT_THROW(runTask(MpvAudioEngine(QStringLiteral("null")).setVolume(2.0)), AudioEngineError);
}

TEST_F(MpvAudioEngineTest, WithoutLibmpvPlayingFailsWithAClearErrorAndNothingCrashes)
{
    orvo::testing::SnackBarRecorder snackBars;
    // The path lies in the test's own temporary directory, where no such file was written, so the
    // load fails also where libmpv is installed.
    auto engine = std::make_unique<MpvAudioEngine>(QStringLiteral("null"),
                                                   [missing = dir.filePath("libmpv-missing.so.2")] {
                                                       return orvo::MpvLibrary::load({missing});
                                                   });
    MpvAudioEngine &player = *engine;
    orvo::OrvoAudioHandler handler(std::move(engine),
                                   std::make_shared<orvo::RecordingTaskbarButtons>());
    // Setting a volume needs no player, so this has to pass without an error.
    runTask(handler.setVolume(0.5));

    try {
        runTask(player.setAudioSource({QUrl::fromLocalFile(dir.filePath("a.wav")), {}}, 0us));
        ADD_FAILURE() << "opened a source without libmpv";
    } catch (const AudioEngineError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("libmpv could not be loaded: "))
            << error.what();
    }
    EXPECT_EQ(player.processingState(), ProcessingState::idle);
    EXPECT_FALSE(player.playing());

    // Through the handler the listener is told why nothing plays.
    runTask(handler.addQueueItem(itemFor("first", 0.5)));
    runTask(handler.play());
    // The handler turns the failure into a message, so play() above returns normally. An empty
    // list has to end the test here, because last() needs an element.
    ASSERT_FALSE(snackBars.messages().isEmpty());
    EXPECT_TRUE(
        snackBars.messages().last().startsWith("Erreur de lecture: libmpv could not be loaded"))
        << snackBars.messages().last().toStdString();
    EXPECT_FALSE(player.playing());
}

TEST_F(MpvAudioEngineTest, ASourceGivenWhileLibmpvLoadsForAnotherWaitsForItAndNothingLoadsTwice)
{
    HeldLibrary library;
    const int created = HeldLibrary::created;
    MpvAudioEngine player(QStringLiteral("null"), library.loader());
    auto first = player.setAudioSource(
        {QUrl::fromLocalFile(writeTone(dir.filePath("first.wav"), 1.0)), {}}, 0us);
    // The first load must have begun, or the second source would not meet one under way.
    ASSERT_TRUE(waitUntil([&] { return library.loads() == 1; }));

    // The next track pressed while libmpv still loads for the first one.
    auto second = player.setAudioSource(
        {QUrl::fromLocalFile(writeTone(dir.filePath("second.wav"), 1.0)), {}}, 0us);
    // Nothing can play yet, but the call returns; the wish to play is kept and takes effect after
    // the release.
    runTask(player.play());
    orvo::testing::finishPendingTasks();
    // Pending work has run and the second task still waits, since the library is held.
    EXPECT_FALSE(second.isReady());
    EXPECT_EQ(player.processingState(), ProcessingState::loading);

    library.release();
    // Both tasks end without an error, though only the second source stays open.
    runTask(std::move(first));
    runTask(std::move(second));
    ASSERT_TRUE(waitUntil([&] { return player.playing() && player.position() > 0us; }));
    EXPECT_TRUE(player.source().uri.toLocalFile().endsWith("second.wav"));
    EXPECT_EQ(library.loads(), 1);
    EXPECT_EQ(HeldLibrary::created - created, 1);
}

TEST_F(MpvAudioEngineTest, AnEngineGoneWhileItsPlayerStartsLeavesNoPlayerBehind)
{
    // Gone while libmpv loads, and gone once the player is up but before
    // the engine took it on.
    for (const bool duringTheLoad : {true, false}) {
        SCOPED_TRACE(duringTheLoad ? "during the load" : "before the engine took the player");
        HeldLibrary library;
        const int created = HeldLibrary::created;
        const int destroyed = HeldLibrary::destroyed;
        auto player = std::make_unique<MpvAudioEngine>(QStringLiteral("null"), library.loader());
        auto opening = player->setAudioSource(
            {QUrl::fromLocalFile(writeTone(dir.filePath("t.wav"), 1.0)), {}}, 0us);
        ASSERT_TRUE(waitUntil([&] { return library.loads() == 1; }));
        // The listener stops, then quits: the player is still starting.
        runTask(player->stop());
        // The stop lets the opening end while the library is still held; otherwise this would wait
        // for good.
        runTask(std::move(opening));
        if (!duringTheLoad) {
            library.release();
            // Without running events: the engine's call is still queued.
            QThreadPool::globalInstance()->waitForDone();
        }
        // In the first case the worker is still inside the loader here. The engine has to go
        // without waiting for it, because the release comes only on the next line.
        player.reset();
        library.release();
        // The worker has to be done before the counts are read, and before the library that its
        // loader points to goes out of scope.
        QThreadPool::globalInstance()->waitForDone();
        // Nothing queued for the engine runs.
        orvo::testing::finishPendingTasks();
        // One player is created in both cases, even when the engine was gone before the load
        // ended, and that one is destroyed again.
        EXPECT_EQ(HeldLibrary::created - created, 1);
        EXPECT_EQ(HeldLibrary::destroyed - destroyed, 1);
    }
}

TEST_F(MpvAudioEngineTest, ALoadThatFailsFailsItsSourceAndTheNextSourceTriesAgain)
{
    HeldLibrary library;
    // Released from the start, so the loads run straight through and only the counting is used.
    library.release();
    MpvAudioEngine player(QStringLiteral("null"),
                          library.loader({dir.filePath("libmpv-missing.so.2")}));
    for (const int load : {1, 2}) {
        SCOPED_TRACE(load);
        EXPECT_THROW(
            runTask(player.setAudioSource({QUrl::fromLocalFile(dir.filePath("a.wav")), {}}, 0us)),
            AudioEngineError);
        // The first attempt gives 1 and the second 2: a failed load is not kept as the answer for
        // the next source.
        EXPECT_EQ(library.loads(), load);
        EXPECT_EQ(player.processingState(), ProcessingState::idle);
    }
}
