/*
 * Checks the handler's rules for the queue: which item becomes current after next, previous, a
 * jump, the end of a track or a change to the queue, and which commands the fake engine receives
 * for it. Two orders matter throughout. queue() is in insertion order, and shuffleIndices() lists
 * positions in it, while effectiveQueueStream() gives the items in the order they play. Where
 * commands are compared, the record is usually cleared just before the action so that only its own
 * commands remain. Items made by the rig's queue() have their insertion index as id.
 */
#include "audio_handler_rig.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using orvo::AudioServiceRepeatMode;
using orvo::AudioServiceShuffleMode;
using orvo::MediaItem;
using orvo::ProcessingState;
using orvo::runTask;
using orvo::testing::AudioHandlerRig;

namespace {

// Queue indices start at 0, so this marker cannot be taken for one. It means that the index does
// not change, not that nothing is current.
constexpr int stays = -1;

// Builds the text the fake records for a load, so load(2) is the command that opens item "2".
QString load(int index)
{
    return QStringLiteral("setAudioSource ") + AudioHandlerRig::url(QString::number(index));
}

// A queue of three; in shuffle cases the order is [2, 0, 1].
struct NavigationCase {
    const char *name;
    bool shuffle;
    AudioServiceRepeatMode repeat;
    int current;
    int afterNext;     // index made current, or `stays`
    int afterPrevious; // index made current, or `stays` (the track restarts)
};

// Repeat one leaves both buttons as they are with repeat off: it matters at the end of a track,
// not for a skip. In shuffle, index 1 is the last of [2, 0, 1], so under repeat all next wraps to
// 2, while previous goes to 0, the entry before it.
const NavigationCase navigationCases[] = {
    {"first, repeat off", false, AudioServiceRepeatMode::none, 0, 1, stays},
    {"middle, repeat off", false, AudioServiceRepeatMode::none, 1, 2, 0},
    {"last, repeat off", false, AudioServiceRepeatMode::none, 2, stays, 1},
    {"last, repeat all", false, AudioServiceRepeatMode::all, 2, 0, 1},
    {"first, repeat all", false, AudioServiceRepeatMode::all, 0, 1, 2},
    {"last, repeat one", false, AudioServiceRepeatMode::one, 2, stays, 1},
    {"first, repeat one", false, AudioServiceRepeatMode::one, 0, 1, stays},
    {"shuffled last, repeat off", true, AudioServiceRepeatMode::none, 1, stays, 0},
    {"shuffled last, repeat all", true, AudioServiceRepeatMode::all, 1, 2, 0},
    {"shuffled first, repeat off", true, AudioServiceRepeatMode::none, 2, 0, stays},
    {"shuffled first, repeat all", true, AudioServiceRepeatMode::all, 2, 0, 1},
    {"shuffled middle, repeat off", true, AudioServiceRepeatMode::none, 0, 1, 2},
};

} // namespace

TEST(AudioHandlerNavigation, NextAndPreviousFollowShuffleAndRepeat)
{
    for (const auto &c : navigationCases) {
        SCOPED_TRACE(c.name);
        // Each direction gets its own rig, because the first skip would move the index from which
        // the second has to start.
        for (const bool forward : {true, false}) {
            AudioHandlerRig rig;
            rig.queue(3);
            // The first argument heads the shuffled order and the second is the item made current:
            // with 2 and 0 the order is [2, 0, 1] and index 0 is current, in the middle.
            if (c.shuffle)
                rig.shuffleFrom(2, c.current);
            else
                runTask(rig.handler->skipToQueueItem(c.current));
            runTask(rig.handler->setRepeatMode(c.repeat));
            rig.engine->clearCommands();

            runTask(forward ? rig.handler->skipToNext() : rig.handler->skipToPrevious());

            const int expected = forward ? c.afterNext : c.afterPrevious;
            if (expected == stays) {
                EXPECT_EQ(rig.handler->currentIndex(), c.current)
                    << (forward ? "next" : "previous");
                // Next does nothing at the end; previous restarts the track.
                EXPECT_EQ(rig.engine->commands(), forward ? QStringList{} : QStringList{"seek 0"});
            } else {
                EXPECT_EQ(rig.handler->currentIndex(), expected) << (forward ? "next" : "previous");
                // No play command is expected after the load, since nothing in this test has asked
                // for playback.
                EXPECT_EQ(rig.engine->commands(), (QStringList{"pause", load(expected)}));
            }
        }
    }
}

TEST(AudioHandlerNavigation, PreviousRestartsTheTrackOnlyAfterThreeSeconds)
{
    struct Case {
        std::chrono::microseconds position;
        int current;
        int expected;
        QStringList commands;
    };
    // The limit itself does not count as past it: from index 1, exactly 3,000,000 us still goes
    // back to 0, and 3,001,000 us restarts the track. At index 0 with repeat off there is nothing
    // to go back to, so the track restarts at 1 s and at 3 s alike.
    const Case cases[] = {
        {3000000us, 1, 0, {"pause", load(0)}},
        {3001000us, 1, 1, {"seek 0"}},
        {1000000us, 0, 0, {"seek 0"}},
        {3000000us, 0, 0, {"seek 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.count() << "us at index " << c.current);
        AudioHandlerRig rig;
        rig.queue(3);
        runTask(rig.handler->skipToQueueItem(c.current));
        rig.engine->setPosition(c.position);
        rig.engine->clearCommands();
        runTask(rig.handler->skipToPrevious());
        EXPECT_EQ(rig.handler->currentIndex(), c.expected);
        EXPECT_EQ(rig.engine->commands(), c.commands);
    }
}

TEST(AudioHandlerNavigation, SkipToQueueItemUsesInsertionOrderAndIgnoresBadIndices)
{
    AudioHandlerRig rig;
    rig.queue(3);
    rig.shuffleFrom(2, 2);
    // Index 1 names the second item added. Read as a place in the shuffled order [2, 0, 1] it
    // would give "0" instead.
    runTask(rig.handler->skipToQueueItem(1));
    EXPECT_EQ(rig.currentItemId(), "1");
    rig.engine->clearCommands();
    // One index just below the range and one just past the end of three items; both must leave the
    // engine alone as well as the index.
    for (const int bad : {-1, 3}) {
        runTask(rig.handler->skipToQueueItem(bad));
        EXPECT_EQ(rig.handler->currentIndex(), 1);
    }
    EXPECT_TRUE(rig.engine->commands().isEmpty());
}

TEST(AudioHandlerCompletion, EndOfTrackMovesOnWrapsOrStops)
{
    struct Case {
        const char *name;
        bool shuffle;
        AudioServiceRepeatMode repeat;
        int current;
        int expected; // -1: the queue ended
    };
    const Case cases[] = {
        {"middle", false, AudioServiceRepeatMode::none, 1, 2},
        {"last without repeat", false, AudioServiceRepeatMode::none, 2, -1},
        {"last with repeat all", false, AudioServiceRepeatMode::all, 2, 0},
        {"shuffled last without repeat", true, AudioServiceRepeatMode::none, 1, -1},
        {"shuffled last with repeat all", true, AudioServiceRepeatMode::all, 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AudioHandlerRig rig;
        rig.queue(3);
        if (c.shuffle)
            rig.shuffleFrom(2, c.current);
        else
            runTask(rig.handler->skipToQueueItem(c.current));
        runTask(rig.handler->setRepeatMode(c.repeat));
        // Playback has to be wanted before the track ends, or the load of the following item would
        // stay silent and the play commands below would be absent.
        runTask(rig.handler->play());
        rig.engine->clearCommands();

        // The handler reacts within this call, so the commands can be compared straight away with
        // no task to wait for.
        rig.engine->setProcessingState(ProcessingState::completed);

        if (c.expected == -1) {
            EXPECT_EQ(rig.engine->commands(), QStringList{"stop"});
            // The item that ended stays current, which gives a later play() something to load.
            EXPECT_EQ(rig.handler->currentIndex(), c.current);
            // Nothing plays any more, and the controls say so.
            EXPECT_FALSE(rig.handler->playRequested());
            EXPECT_FALSE(rig.handler->playbackState().value().playing);
        } else {
            EXPECT_EQ(rig.engine->commands(),
                      (QStringList{"pause", load(c.expected), "play", "play"}));
            EXPECT_EQ(rig.handler->currentIndex(), c.expected);
            EXPECT_TRUE(rig.handler->playbackState().value().playing);
        }
    }
}

TEST(AudioHandlerCompletion, RepeatOneRestartsTheTrack)
{
    AudioHandlerRig rig;
    rig.queue(2);
    runTask(rig.handler->skipToQueueItem(1));
    runTask(rig.handler->setRepeatMode(AudioServiceRepeatMode::one));
    runTask(rig.handler->play());
    // The engine is told the mode too, but the handler still does the restart itself when
    // completion is reported: it seeks to 0 and plays, with no new load.
    EXPECT_EQ(rig.engine->loopMode(), orvo::LoopMode::one);
    rig.engine->clearCommands();
    rig.engine->setProcessingState(ProcessingState::completed);
    EXPECT_EQ(rig.engine->commands(), (QStringList{"seek 0", "play"}));
    EXPECT_EQ(rig.handler->currentIndex(), 1);
}

TEST(AudioHandlerQueue, RemovalRepairsTheCurrentIndex)
{
    struct Case {
        const char *name;
        bool shuffle;
        AudioServiceRepeatMode repeat;
        int current;
        int removed;
        QStringList queueAfter;
        int currentAfter;
        // No case sets both this and stopped. When neither is set, the removal did not touch the
        // item in the engine, and no command at all may be sent.
        QString loaded; // id of the item loaded in its place; empty: none
        bool stopped;
    };
    // After a removal, higher indices drop by one. Removing the current 0 from [2, 0, 1] leaves
    // [2, 1], renumbered [1, 0]: the follower is "1", now at index 0. Removing the current 1 under
    // repeat all leaves [2, 0], renumbered [1, 0], and wraps to its first entry, "2" at index 1.
    // With repeat off nothing follows, so the entry before it, "0", stays current and the engine
    // stops.
    const Case cases[] = {
        {"before the current", false, AudioServiceRepeatMode::none, 1, 0, {"1", "2"}, 0, {}, false},
        {"after the current", false, AudioServiceRepeatMode::none, 1, 2, {"0", "1"}, 1, {}, false},
        {"the current: its successor plays",
         false,
         AudioServiceRepeatMode::none,
         1,
         1,
         {"0", "2"},
         1,
         "2",
         false},
        {"the current and last, repeat off: the one before stays current",
         false,
         AudioServiceRepeatMode::none,
         2,
         2,
         {"0", "1"},
         1,
         {},
         true},
        {"the shuffled last, repeat off: the one before it in [2, 0, 1] stays current",
         true,
         AudioServiceRepeatMode::none,
         1,
         1,
         {"0", "2"},
         0,
         {},
         true},
        {"the current and last, repeat all",
         false,
         AudioServiceRepeatMode::all,
         2,
         2,
         {"0", "1"},
         0,
         "0",
         false},
        {"the current, shuffled [2, 0, 1]",
         true,
         AudioServiceRepeatMode::none,
         0,
         0,
         {"1", "2"},
         0,
         "1",
         false},
        {"the shuffled last, repeat all",
         true,
         AudioServiceRepeatMode::all,
         1,
         1,
         {"0", "2"},
         1,
         "2",
         false},
        {"out of range", false, AudioServiceRepeatMode::none, 1, 3, {"0", "1", "2"}, 1, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AudioHandlerRig rig;
        rig.queue(3);
        if (c.shuffle)
            rig.shuffleFrom(2, c.current);
        else
            runTask(rig.handler->skipToQueueItem(c.current));
        runTask(rig.handler->setRepeatMode(c.repeat));
        runTask(rig.handler->play());
        rig.engine->clearCommands();

        runTask(rig.handler->removeQueueItemAt(c.removed));

        EXPECT_EQ(rig.queueIds(), c.queueAfter);
        EXPECT_EQ(rig.handler->currentIndex(), c.currentAfter);
        // The order must shrink with the queue even when shuffle is off, since a leftover index
        // would point past the end.
        EXPECT_EQ(rig.handler->shuffleIndices().size(), c.queueAfter.size());
        if (!c.loaded.isEmpty()) {
            EXPECT_EQ(
                rig.engine->commands(),
                (QStringList{"pause", "setAudioSource " + AudioHandlerRig::url(c.loaded), "play"}));
            // The index alone would not show the change: when the current 1 is removed from the
            // middle, it stays 1 while the item turns from "1" into "2".
            EXPECT_EQ(rig.currentItemId(), c.loaded);
        } else if (c.stopped) {
            EXPECT_EQ(rig.engine->commands(), QStringList{"stop"});
            EXPECT_EQ(rig.loadedId(), "");
            // As at the end of the queue: the controls offer play again.
            EXPECT_FALSE(rig.handler->playRequested());
            EXPECT_FALSE(rig.handler->playbackState().value().playing);
        } else {
            EXPECT_TRUE(rig.engine->commands().isEmpty());
        }
    }
}

TEST(AudioHandlerQueue, RemovingTheOnlyItemEmptiesTheQueueAndStops)
{
    AudioHandlerRig rig;
    runTask(rig.handler->addQueueItem(AudioHandlerRig::item("a")));
    // Adding to the empty queue has already loaded the item, and those commands must not be mixed
    // with the stop expected below.
    rig.engine->clearCommands();
    runTask(rig.handler->removeQueueItemAt(0));
    EXPECT_TRUE(rig.handler->queue().value().isEmpty());
    EXPECT_TRUE(rig.handler->effectiveQueueStream().value().isEmpty());
    EXPECT_EQ(rig.handler->currentIndex(), -1);
    EXPECT_EQ(rig.engine->commands(), QStringList{"stop"});
}

TEST(AudioHandlerQueue, ShuffledRemovalKeepsIndicesAPermutation)
{
    AudioHandlerRig rig;
    rig.queue(4);
    rig.shuffleFrom(2, 2); // [2, 0, 1, 3]
    runTask(rig.handler->removeQueueItemAt(1));
    // Without 1 the order [2, 0, 1, 3] becomes [2, 0, 3], and the indices above 1 drop by one,
    // giving [1, 0, 2]. The current item "2" is therefore found at index 1, and the play order of
    // the remaining items is unchanged.
    EXPECT_EQ(rig.handler->shuffleIndices(), (QList<int>{1, 0, 2}));
    EXPECT_EQ(rig.handler->currentIndex(), 1);
    QStringList effective;
    for (const auto &entry : rig.handler->effectiveQueueStream().value())
        effective.append(entry.id);
    EXPECT_EQ(effective, (QStringList{"2", "0", "3"}));
}

TEST(AudioHandlerQueue, AddQueueItemStartsOnlyAnEmptyQueue)
{
    AudioHandlerRig rig;
    runTask(rig.handler->addQueueItem(AudioHandlerRig::item("a")));
    EXPECT_EQ(rig.handler->currentIndex(), 0);
    EXPECT_EQ(rig.currentItemId(), "a");
    // Loaded, but not started: nobody asked for playback yet.
    EXPECT_EQ(rig.engine->commands(),
              (QStringList{"pause", "setAudioSource " + AudioHandlerRig::url("a")}));
    rig.engine->clearCommands();
    // The queue already has a current item, so this add only appends: the index stays at 0 and the
    // engine is sent nothing.
    runTask(rig.handler->addQueueItem(AudioHandlerRig::item("b")));
    EXPECT_EQ(rig.queueIds(), (QStringList{"a", "b"}));
    EXPECT_EQ(rig.handler->currentIndex(), 0);
    EXPECT_TRUE(rig.engine->commands().isEmpty());
}

TEST(AudioHandlerQueue, AddQueueItemsAppendsWithoutStartingAndIgnoresAnEmptyList)
{
    AudioHandlerRig rig;
    int published = 0;
    auto subscription =
        rig.handler->queue().subscribe([&](const QList<MediaItem> &) { ++published; });
    runTask(rig.handler->addQueueItems({}));
    EXPECT_EQ(published, 1); // only the current value on subscription
    rig.queue(2);
    // Two items were added but subscribers heard of it once, so a list is published as one change.
    EXPECT_EQ(published, 2);
    EXPECT_EQ(rig.handler->currentIndex(), -1);
    // The order is kept filled while shuffle is off, as the plain sequence of indices.
    EXPECT_EQ(rig.handler->shuffleIndices(), (QList<int>{0, 1}));
    EXPECT_TRUE(rig.engine->commands().isEmpty());
}

TEST(AudioHandlerQueue, ShuffledAddLandsAfterTheCurrentItemAtTheClockPosition)
{
    struct Case {
        QList<int> orderBefore; // made by turning shuffle on with its first entry current
        int current;            // -1: nothing current
        qint64 clockMs;
        QList<int> orderAfter;
    };
    // With the current item at place p of the four, counted from 0, the new one goes to p + 1 +
    // (clock mod (4 - p)). For 2 as current, p is 0 and 5 mod 4 = 1 gives place 2. For 3, the
    // last, only one place remains, whatever the clock says. For -3 the remainder has to be 1,
    // where the C++ operator would give -3 and a place before the start.
    const Case cases[] = {
        // Positions after the current one (2..4): 7 % 3 = 1 -> position 3.
        {{2, 0, 1, 3}, 0, 7, {2, 0, 1, 4, 3}},
        {{2, 0, 1, 3}, 3, 12345, {2, 0, 1, 3, 4}},
        {{2, 0, 1, 3}, 2, 5, {2, 0, 4, 1, 3}},
        // A clock before the epoch still gives a position after the current one.
        {{2, 0, 1, 3}, 2, -3, {2, 0, 4, 1, 3}},
        // Nothing current: any position, 5 % 5 = 0.
        {{0, 1, 2, 3}, -1, 5, {4, 0, 1, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << ", clock " << c.clockMs);
        AudioHandlerRig rig;
        rig.queue(4);
        if (c.current == -1) {
            // With nothing current, no entry is drawn to the front, and the rig's shuffle leaves
            // the plain order.
            runTask(rig.handler->setShuffleMode(AudioServiceShuffleMode::all));
        } else {
            rig.shuffleFrom(c.orderBefore.first(), c.current);
        }
        // The expected orders are worked out from this starting order, so a case that does not
        // begin with it is not worth going on with.
        ASSERT_EQ(rig.handler->shuffleIndices(), c.orderBefore);
        // Set before the add, which takes the place of the new item from this clock.
        rig.wallClockMs = c.clockMs;
        runTask(rig.handler->addQueueItem(AudioHandlerRig::item("new")));
        EXPECT_EQ(rig.handler->shuffleIndices(), c.orderAfter);
        EXPECT_EQ(rig.handler->effectiveQueueStream().value().size(), 5);
    }
}

TEST(AudioHandlerQueue, ShuffledAddOfManyKeepsTheOrderSoFarAndQueuesThemAfter)
{
    // An auto-continuation arriving mid-album: what was heard stays heard and
    // what was still to come still comes before the new tracks.
    AudioHandlerRig rig;
    rig.queue(4);
    rig.shuffleFrom(2, 1); // [2, 0, 1, 3], the third playing
    runTask(rig.handler->addQueueItems({AudioHandlerRig::item("a"), AudioHandlerRig::item("b")}));
    // 4 and 5 are the insertion indices of "a" and "b". A list goes to the end of the shuffled
    // order in its own sequence, unlike a single added item, which gets a place from the clock.
    EXPECT_EQ(rig.handler->shuffleIndices(), (QList<int>{2, 0, 1, 3, 4, 5}));
    EXPECT_EQ(rig.handler->currentIndex(), 1);
}

TEST(AudioHandlerQueue, ShuffledAddToAnEmptyQueueLoadsIt)
{
    AudioHandlerRig rig;
    runTask(rig.handler->setShuffleMode(AudioServiceShuffleMode::all));
    rig.wallClockMs = 12345;
    runTask(rig.handler->addQueueItem(AudioHandlerRig::item("a")));
    // The only place there is belongs to the new item, and being the first in the queue it also
    // becomes current, as it does without shuffle.
    EXPECT_EQ(rig.handler->shuffleIndices(), QList<int>{0});
    EXPECT_EQ(rig.currentItemId(), "a");
}

TEST(AudioHandlerQueue, ShuffleOnKeepsTheCurrentItemFirstAndOffRestoresInsertionOrder)
{
    AudioHandlerRig rig;
    // The program's own random shuffle here.
    rig.handler = std::make_unique<orvo::OrvoAudioHandler>(
        std::make_unique<orvo::FakeAudioEngine>(), rig.taskbar);
    rig.queue(10);
    runTask(rig.handler->skipToQueueItem(4));
    runTask(rig.handler->play());
    // The new handler was given an engine of its own, so its commands are read through player();
    // rig.engine stood for the engine of the handler that was replaced.
    auto &engine = static_cast<orvo::FakeAudioEngine &>(rig.handler->player());
    engine.clearCommands();

    runTask(rig.handler->setShuffleMode(AudioServiceShuffleMode::all));
    const auto effective = rig.handler->effectiveQueueStream().value();
    // An assertion and not an expectation, because first() below must not be called on an empty
    // list.
    ASSERT_EQ(effective.size(), 10);
    EXPECT_EQ(effective.first().id, "4");
    QStringList ids;
    for (const auto &entry : effective)
        ids.append(entry.id);
    // The order is random, so apart from the first entry only the set of ids can be checked.
    // Sorting them as text gives number order here because each id has a single digit.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    runTask(rig.handler->setShuffleMode(AudioServiceShuffleMode::none));
    // With shuffle off the two lists must be equal item by item, so nothing of the random order
    // may remain.
    EXPECT_EQ(rig.handler->effectiveQueueStream().value(), rig.handler->queue().value());
    EXPECT_EQ(rig.handler->shuffleIndices(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(rig.handler->currentIndex(), 4);
    EXPECT_TRUE(engine.commands().isEmpty()); // the current item keeps playing
}

TEST(AudioHandlerQueue, ClearQueueEmptiesEverythingButKeepsModes)
{
    AudioHandlerRig rig;
    rig.queue(3);
    rig.shuffleFrom(2, 0);
    runTask(rig.handler->setRepeatMode(AudioServiceRepeatMode::all));
    runTask(rig.handler->play());
    rig.engine->clearCommands();

    runTask(rig.handler->clearQueue());

    EXPECT_TRUE(rig.handler->queue().value().isEmpty());
    EXPECT_TRUE(rig.handler->effectiveQueueStream().value().isEmpty());
    EXPECT_TRUE(rig.handler->shuffleIndices().isEmpty());
    EXPECT_EQ(rig.handler->currentIndex(), -1);
    EXPECT_EQ(rig.engine->commands(), QStringList{"stop"});
    EXPECT_TRUE(rig.handler->shuffleEnabled());
    EXPECT_EQ(rig.engine->loopMode(), orvo::LoopMode::all);
    // The request outlives the clearing, so the next item added starts at once. The end of the
    // queue is different, as it drops the request.
    EXPECT_TRUE(rig.handler->playRequested());
}

TEST(AudioHandlerQueue, ByItemOperationsActOnTheFirstOccurrence)
{
    AudioHandlerRig rig;
    runTask(rig.handler->addQueueItems(
        {AudioHandlerRig::item("a"), AudioHandlerRig::item("b"), AudioHandlerRig::item("a")}));
    auto copy = AudioHandlerRig::item("a");
    copy.title = QStringLiteral("another title"); // only the id matters

    runTask(rig.handler->skipToQueueItemByMediaItem(copy));
    EXPECT_EQ(rig.handler->currentIndex(), 0);
    // Index 2 is the second "a". The removal below matches by id and takes the first one, so the
    // current item survives and moves down to index 1.
    runTask(rig.handler->skipToQueueItem(2));
    runTask(rig.handler->removeQueueItemByMediaItem(copy));
    EXPECT_EQ(rig.queueIds(), (QStringList{"b", "a"}));
    EXPECT_EQ(rig.handler->currentIndex(), 1);

    rig.engine->clearCommands();
    runTask(rig.handler->skipToQueueItemByMediaItem(AudioHandlerRig::item("missing")));
    // An id that is not in the queue must be ignored by the removal just as by the skip, leaving
    // both the queue and the engine as they were.
    runTask(rig.handler->removeQueueItemByMediaItem(AudioHandlerRig::item("missing")));
    EXPECT_EQ(rig.queueIds(), (QStringList{"b", "a"}));
    EXPECT_TRUE(rig.engine->commands().isEmpty());
}

TEST(AudioHandlerQueue, InsertNextPlaysRightAfterTheCurrentItem)
{
    // A queue of four; shuffled cases have the order [2, 0, 1, 3].
    const struct {
        const char *name;
        bool shuffle;
        int current;
        // Ids in the order they play. With 0 current in [2, 0, 1, 3] it stands at place 1, so "N"
        // takes place 2 and "1" and "3" move back by one.
        QStringList effectiveAfter;
    } cases[] = {
        {"in order, first current", false, 0, {"0", "N", "1", "2", "3"}},
        {"in order, last current", false, 3, {"0", "1", "2", "3", "N"}},
        {"shuffled, first current", true, 2, {"2", "N", "0", "1", "3"}},
        {"shuffled, middle current", true, 0, {"2", "0", "N", "1", "3"}},
        {"shuffled, last current", true, 3, {"2", "0", "1", "3", "N"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AudioHandlerRig rig;
        rig.queue(4);
        if (c.shuffle)
            rig.shuffleFrom(2, c.current);
        else
            runTask(rig.handler->skipToQueueItem(c.current));
        runTask(rig.handler->insertQueueItemNext(AudioHandlerRig::item("N")));

        QStringList effective;
        for (const MediaItem &entry : rig.handler->effectiveQueueStream().value())
            effective.append(entry.id);
        EXPECT_EQ(effective, c.effectiveAfter);
        // The current item stays current and playing goes on with the new one.
        EXPECT_EQ(rig.currentItemId(), QString::number(c.current));
        // Pressing next shows that the handler's own navigation agrees with the published order,
        // and that the inserted item is really loaded.
        runTask(rig.handler->skipToNext());
        EXPECT_EQ(rig.currentItemId(), "N");
        EXPECT_EQ(rig.loadedId(), "N");
    }
}

TEST(AudioHandlerQueue, InsertNextIntoAnEmptyQueueStartsIt)
{
    AudioHandlerRig rig;
    runTask(rig.handler->insertQueueItemNext(AudioHandlerRig::item("N")));
    EXPECT_EQ(rig.queueIds(), QStringList{"N"});
    EXPECT_EQ(rig.currentItemId(), "N");
    // With nothing to come after, the inserted item becomes current itself and is loaded, just as
    // when it is added to an empty queue.
    EXPECT_EQ(rig.loadedId(), "N");
}

TEST(AudioHandlerQueue, ShuffledAppendAfterSomePlayedStillPlaysEveryItemOnce)
{
    // What the auto-queue does: items arrive while a shuffled queue plays.
    AudioHandlerRig rig;
    rig.queue(4);
    rig.shuffleFrom(0, 0); // [0, 1, 2, 3]
    QStringList heard{rig.currentItemId()};
    // Two skips make "2" current with "3" still to come, so the append below arrives in the middle
    // of the order and not at its end.
    for (int i = 0; i < 2; ++i) {
        runTask(rig.handler->skipToNext());
        heard.append(rig.currentItemId());
    }
    runTask(rig.handler->addQueueItems({AudioHandlerRig::item("4"), AudioHandlerRig::item("5")}));
    // nextIndex() is -1 once nothing follows. The cap of 12, twice the six items expected, ends
    // the loop even if the order were to run in a circle.
    while (rig.handler->nextIndex() != -1 && heard.size() < 12) {
        runTask(rig.handler->skipToNext());
        heard.append(rig.currentItemId());
    }
    // Comparing the whole list catches an item left out as well as one heard twice.
    EXPECT_EQ(heard, (QStringList{"0", "1", "2", "3", "4", "5"}));
}
