/*
 * Drives the handler with calls that overlap, such as a second skip during a load or a pause just
 * as a track completes, and checks which item ends up loaded and whether it sounds. The overlap
 * comes from holding the fake engine's commands: a call gets as far as its first command,
 * release() lets one through, and HeldRig::finish() lets the rest run out. The later tests need no
 * such script and cover play requests that outlive the loaded source, failures forgotten on
 * clearing, and a late position subscriber.
 */
#include "audio_handler_rig.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using orvo::AudioServiceRepeatMode;
using orvo::LogCapture;
using orvo::ProcessingState;
using orvo::runTask;
using orvo::waitUntil;
using orvo::testing::AudioHandlerRig;

namespace {

// Playing item "0" of four, then every engine command waits for release.
struct HeldRig : AudioHandlerRig {
    // Holding starts only after the setup has run, because runTask would otherwise wait for
    // commands that nobody releases. Clearing the record leaves only the commands of the test
    // itself.
    HeldRig()
    {
        queue(4);
        runTask(handler->skipToQueueItem(0));
        runTask(handler->play());
        engine->clearCommands();
        engine->holdCommands(true);
    }

    // Lets every command through, then waits for the callers started.
    void finish(std::vector<QCoro::Task<>> &tasks)
    {
        // Releasing comes first so that no runTask below waits on a held command. The tasks are
        // moved from, so the vector is used up afterwards.
        engine->releaseAll();
        for (auto &task : tasks)
            runTask(std::move(task));
    }
};

struct OverlapCase {
    const char *name;
    // Starts the overlapping calls; what the engine holds meanwhile is
    // released one command at a time in between, as the script says.
    std::function<void(HeldRig &, std::vector<QCoro::Task<>> &)> script;
    QString loaded; // the item the engine holds; empty: nothing
    int currentIndex;
    // What was asked for, as opposed to what sounds: after the queue is cleared this stays true
    // while enginePlaying is false.
    bool playRequested;
    bool enginePlaying;
};

const OverlapCase overlapCases[] = {
    {"skip then skip",
     [](HeldRig &rig, auto &tasks) {
         // Neither skip is awaited. The first has already made index 1 current when the second is
         // called, so the second counts from there and ends at 2, and the opening of "1" is
         // overtaken.
         tasks.push_back(rig.handler->skipToNext());
         rig.engine->release(); // the first skip's pause: it now opens "1"
         tasks.push_back(rig.handler->skipToNext());
     },
     "2", 2, true, true},
    {"the completion's load, then pause",
     [](HeldRig &rig, auto &tasks) {
         // No task is stored for this load: the handler starts it on its own when the engine
         // reports the end of "0", so only the pause has a caller to wait for.
         rig.engine->setProcessingState(ProcessingState::completed);
         tasks.push_back(rig.handler->pause());
     },
     "1", 1, false, false},
    {"the completion's load, then pause once the source opens",
     [](HeldRig &rig, auto &tasks) {
         rig.engine->setProcessingState(ProcessingState::completed);
         rig.engine->release(); // pause before loading
         rig.engine->release(); // the source opens; the load plays
         tasks.push_back(rig.handler->pause());
     },
     "1", 1, false, false},
    {"a load, then clear",
     [](HeldRig &rig, auto &tasks) {
         tasks.push_back(rig.handler->skipToNext());
         // Clearing must also overtake the load under way, or "1" would be opened into an empty
         // queue. The wish to play survives, so playRequested stays true with nothing loaded.
         tasks.push_back(rig.handler->clearQueue());
     },
     "", -1, true, false},
    {"a load that fails after a newer one started",
     [](HeldRig &rig, auto &tasks) {
         tasks.push_back(rig.handler->skipToNext());
         tasks.push_back(rig.handler->skipToQueueItem(2));
         // The error reaches a load that "2" has already replaced. Treating it as a real failure
         // would move the queue on from "2" and log an error.
         rig.engine->release(QStringLiteral("device busy")); // the first load's pause
     },
     "2", 2, true, true},
    {"repeat one restarts the track, then pause",
     [](HeldRig &rig, auto &tasks) {
         tasks.push_back(rig.handler->setRepeatMode(AudioServiceRepeatMode::one));
         // Lets the mode change's own command through, so that the one held next belongs to the
         // restart of the track.
         rig.engine->release();
         rig.engine->setProcessingState(ProcessingState::completed);
         tasks.push_back(rig.handler->pause());
     },
     "0", 0, false, false},
    {"next pressed as the track completes",
     [](HeldRig &rig, auto &tasks) {
         // The skip has already chosen "1". If the end of "0" reported below also counted as a
         // move, the handler would go one too far, to "2".
         tasks.push_back(rig.handler->skipToNext());
         // The end of the track that is being replaced.
         rig.engine->setProcessingState(ProcessingState::completed);
     },
     "1", 1, true, true},
};

} // namespace

TEST(AudioHandlerOverlap, OnlyTheNewestLoadActsAndOnlyWantedPlaybackStarts)
{
    for (const auto &c : overlapCases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        HeldRig rig;
        std::vector<QCoro::Task<>> tasks;
        c.script(rig, tasks);
        rig.finish(tasks);

        EXPECT_EQ(rig.loadedId(), c.loaded);
        EXPECT_EQ(rig.handler->currentIndex(), c.currentIndex);
        // After clearing there is no current item whose id could be compared.
        if (c.currentIndex != -1) {
            EXPECT_EQ(rig.currentItemId(), QString::number(c.currentIndex));
        }
        EXPECT_EQ(rig.handler->playRequested(), c.playRequested);
        // The published playing flag follows the request and not the engine, so in the clearing
        // case it is true while the engine is silent.
        EXPECT_EQ(rig.handler->playbackState().value().playing, c.playRequested);
        EXPECT_EQ(rig.engine->playing(), c.enginePlaying);
        // A load that was overtaken is nobody's failure.
        EXPECT_TRUE(log.linesStartingWith("[AudioHandler] _playCurrentIndex ERROR: ").isEmpty());
    }
}

TEST(AudioHandlerOverlap, SeekWhileTheNextItemLoadsLandsInThatItem)
{
    // With no release the skip still waits for its pause and the engine holds "0"; with one
    // release the opening of "1" is what waits. In both cases a seek passed straight on could be
    // lost or land in the wrong track.
    for (const int releasedBeforeSeek : {0, 1}) {
        SCOPED_TRACE(releasedBeforeSeek ? "while the source opens" : "before the source is given");
        HeldRig rig;
        std::vector<QCoro::Task<>> tasks;
        tasks.push_back(rig.handler->skipToNext());
        for (int i = 0; i < releasedBeforeSeek; ++i)
            rig.engine->release();
        tasks.push_back(rig.handler->seek(90s));
        rig.finish(tasks);

        EXPECT_EQ(rig.loadedId(), "1");
        EXPECT_EQ(rig.engine->processingState(), ProcessingState::ready);
        EXPECT_EQ(rig.engine->position(), 90s);
        EXPECT_TRUE(rig.engine->playing());
    }
}

TEST(AudioHandlerPlay, PlayAfterTheQueueEndedReloadsTheCurrentItem)
{
    AudioHandlerRig rig;
    rig.queue(2);
    runTask(rig.handler->skipToQueueItem(1));
    runTask(rig.handler->play());
    // Index 1 is the last of two and repeat is off, so this ends the queue: the source is unloaded
    // and the play request is dropped, as the two assertions below confirm.
    rig.engine->setProcessingState(ProcessingState::completed);
    ASSERT_EQ(rig.loadedId(), "");
    ASSERT_FALSE(rig.handler->playbackState().value().playing);
    rig.engine->clearCommands();

    // The ended item is still current, so play has something to load again; a bare play command
    // would do nothing on an engine without a source.
    runTask(rig.handler->play());

    EXPECT_EQ(rig.engine->commands(),
              (QStringList{"pause", "setAudioSource " + AudioHandlerRig::url("1"), "play"}));
    EXPECT_EQ(rig.loadedId(), "1");
    EXPECT_TRUE(rig.engine->playing());
    EXPECT_TRUE(rig.handler->playbackState().value().playing);
    EXPECT_EQ(rig.handler->currentIndex(), 1);
}

TEST(AudioHandlerPlay, PlayWithNothingCurrentStartsNothingUntilAnItemIsChosen)
{
    for (const int queued : {0, 2}) {
        SCOPED_TRACE(testing::Message() << queued << " queued");
        AudioHandlerRig rig;
        rig.queue(queued);
        runTask(rig.handler->play());
        // The request is remembered although no command goes out, and this is what lets the load
        // further down start playing without a second play().
        EXPECT_TRUE(rig.handler->playRequested());
        EXPECT_TRUE(rig.engine->commands().isEmpty());
        EXPECT_FALSE(rig.engine->playing());
        EXPECT_EQ(rig.taskbar->describe().at(1), "assets/icons/play.ico|Lecture");

        // Choosing the item to start with (as a whole album is played) starts it.
        runTask(rig.handler->addQueueItem(AudioHandlerRig::item("a")));
        // With an empty queue "a" was already loaded by the add and sits at index 0. With two
        // items queued it is only appended at index 2, so this call picks "0".
        runTask(rig.handler->skipToQueueItem(0));
        EXPECT_TRUE(rig.engine->playing());
        EXPECT_EQ(rig.loadedId(), queued ? "0" : "a");
    }
}

TEST(AudioHandlerQueue, RemovingTheOnlyItemKeepsPlaybackWantedForTheNextOne)
{
    AudioHandlerRig rig;
    runTask(rig.handler->addQueueItem(AudioHandlerRig::item("a")));
    runTask(rig.handler->play());
    runTask(rig.handler->removeQueueItemAt(0));
    EXPECT_TRUE(rig.handler->playRequested());

    rig.engine->clearCommands();
    // The queue is empty again, so the add loads the item, and the request kept through the
    // removal makes that load play.
    runTask(rig.handler->addQueueItem(AudioHandlerRig::item("b")));
    EXPECT_EQ(rig.engine->commands(),
              (QStringList{"pause", "setAudioSource " + AudioHandlerRig::url("b"), "play"}));
    EXPECT_TRUE(rig.engine->playing());
}

TEST(AudioHandlerLoad, ClearingTheQueueForgetsEarlierFailures)
{
    AudioHandlerRig rig;
    rig.queue(3);
    // Pause is the first command of a load, so a failure here ends each attempt before the engine
    // is given a source.
    rig.engine->failCommand("pause", "device busy");
    runTask(rig.handler->skipToQueueItem(1)); // 1 and 2 fail, then the queue ends
    rig.engine->clearFailures();
    runTask(rig.handler->clearQueue());
    // If failures from before the clear still counted, the single one released below would add to
    // them, and the handler might stop instead of going on to "1".
    rig.queue(3);
    rig.engine->holdCommands(true);

    auto skip = rig.handler->skipToQueueItem(0);
    rig.engine->release(QStringLiteral("device busy")); // one failure: move on, not give up
    rig.engine->releaseAll();
    runTask(std::move(skip));

    EXPECT_EQ(rig.handler->currentIndex(), 1);
    EXPECT_EQ(rig.loadedId(), "1");
}

TEST(AudioHandlerPosition, ALateSubscriberGetsAFreshFirstValueOneIntervalLater)
{
    AudioHandlerRig rig;
    rig.queue(1);
    runTask(rig.handler->skipToQueueItem(0));
    auto positions = rig.handler->positionStream();
    // Time passes before anyone listens.
    waitUntil([] { return false; }, 300ms);
    // Set only after the wait, so a first value taken when the stream was made, or at any time
    // before this line, could not be 5 s.
    rig.engine->setPosition(5s);

    QList<std::chrono::microseconds> seen;
    auto subscription = positions->subscribe([&](std::chrono::microseconds p) { seen.append(p); });
    // Subscribing must not deliver anything by itself; a value handed over at once would be one
    // the subscriber did not wait the interval for.
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.first(), 5s);
}
