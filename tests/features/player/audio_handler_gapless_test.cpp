/*
 * Checks that the handler keeps the engine's next source in step with the queue, and that it
 * follows when the engine moves on by itself. The table applies one change to a fresh queue and
 * reads the prepared item back from the engine. The other tests call finishSource() on the fake
 * engine to cause the move, then compare the handler's index, its published state and the commands
 * recorded since the last clearCommands().
 */
#include "audio_handler_rig.h"
#include "support/snack_bar_recorder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using orvo::AudioServiceRepeatMode;
using orvo::AudioServiceShuffleMode;
using orvo::MediaItem;
using orvo::runTask;
using orvo::testing::AudioHandlerRig;

// The engine is given the item that follows the current one, so that it
// starts with no gap; when the engine moves on to it, it becomes current.

namespace {

// The id of the item the engine has as its next source; empty: none.
QString preparedId(const AudioHandlerRig &rig)
{
    const auto &next = rig.engine->nextSource();
    // The id is the last segment of the URL's path, so a source whose path ends in "/2" gives "2".
    return next ? next->uri.path().section(u'/', -1) : QString();
}

struct PrepareCase {
    const char *name;
    // Runs on a queue of "0", "1", "2" with "0" current and loaded.
    std::function<void(AudioHandlerRig &)> change;
    // The id preparedId() must give after the change; it is empty where nothing may follow the
    // current item.
    QString prepared;
};

// The cases cover changes to the queue, to the current item and to the repeat and shuffle modes,
// since each can alter what comes next. Removing "1" while "0" is current, for example, leaves "2"
// as the follower, so a source already prepared has to be exchanged.
const PrepareCase prepareCases[] = {
    {"after a load", [](AudioHandlerRig &) {}, "1"},
    {"the next item removed",
     [](AudioHandlerRig &rig) { runTask(rig.handler->removeQueueItemAt(1)); }, "2"},
    {"an item before the current one removed",
     [](AudioHandlerRig &rig) {
         // Skipping first puts "0" behind the current item. Its removal moves "1" from index 1 to
         // index 0, and "2", now at index 1, still follows.
         runTask(rig.handler->skipToQueueItem(1));
         runTask(rig.handler->removeQueueItemAt(0));
     },
     "2"},
    {"Play Next",
     [](AudioHandlerRig &rig) {
         runTask(rig.handler->insertQueueItemNext(AudioHandlerRig::item("x")));
     },
     "x"},
    {"the last item, repeat off",
     [](AudioHandlerRig &rig) { runTask(rig.handler->skipToQueueItem(2)); }, ""},
    {"the last item, repeat all",
     [](AudioHandlerRig &rig) {
         runTask(rig.handler->skipToQueueItem(2));
         runTask(rig.handler->setRepeatMode(AudioServiceRepeatMode::all));
     },
     "0"},
    {"repeat all turned off again at the last item",
     [](AudioHandlerRig &rig) {
         runTask(rig.handler->skipToQueueItem(2));
         runTask(rig.handler->setRepeatMode(AudioServiceRepeatMode::all));
         // Repeat all had prepared "0" behind the last item, so turning it off has to take back a
         // source the engine was already given.
         runTask(rig.handler->setRepeatMode(AudioServiceRepeatMode::none));
     },
     ""},
    {"items appended after the last one",
     [](AudioHandlerRig &rig) {
         // At the last item nothing is prepared, so the append itself must supply the follower,
         // and that is the first of the added items.
         runTask(rig.handler->skipToQueueItem(2));
         runTask(
             rig.handler->addQueueItems({AudioHandlerRig::item("a"), AudioHandlerRig::item("b")}));
     },
     "a"},
    {"one item appended after the last one",
     [](AudioHandlerRig &rig) {
         runTask(rig.handler->skipToQueueItem(2));
         runTask(rig.handler->addQueueItem(AudioHandlerRig::item("a")));
     },
     "a"},
    // The rig's shuffle keeps the order: from "2" it is [2, 0, 1].
    {"shuffle on", [](AudioHandlerRig &rig) { rig.shuffleFrom(2, 2); }, "0"},
    {"shuffle off again",
     [](AudioHandlerRig &rig) {
         // In [2, 0, 1] the item after "2" is "0"; back in insertion order "2" is last, so the
         // prepared "0" has to go.
         rig.shuffleFrom(2, 2);
         runTask(rig.handler->setShuffleMode(AudioServiceShuffleMode::none));
     },
     ""},
    {"queue cleared", [](AudioHandlerRig &rig) { runTask(rig.handler->clearQueue()); }, ""},
    {"the current item removed",
     [](AudioHandlerRig &rig) { runTask(rig.handler->removeQueueItemAt(0)); }, "2"},
};

} // namespace

TEST(AudioHandlerGapless, TheFollowingItemIsPreparedAfterEveryQueueChange)
{
    for (const auto &c : prepareCases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps one case's queue, modes and prepared source out of the
        // next.
        AudioHandlerRig rig;
        rig.queue(3);
        runTask(rig.handler->skipToQueueItem(0));
        c.change(rig);
        EXPECT_EQ(preparedId(rig), c.prepared);
    }
}

TEST(AudioHandlerGapless, AMoveToThePreparedItemMakesItCurrentWithoutLoadingIt)
{
    AudioHandlerRig rig;
    rig.queue(3);
    // Play is requested before any item is current, so it is the load made by the skip that starts
    // the sound.
    runTask(rig.handler->play());
    runTask(rig.handler->skipToQueueItem(0));
    QStringList current;
    // The stream gives its current value on subscription, which is why the expected list begins
    // with "0" before any move.
    auto watch = rig.handler->mediaItem().subscribe(
        [&](const std::optional<MediaItem> &item) { current.append(item ? item->id : "none"); });
    rig.engine->clearCommands();

    rig.engine->finishSource();

    EXPECT_EQ(current, (QStringList{"0", "1"}));
    EXPECT_EQ(rig.handler->currentIndex(), 1);
    EXPECT_EQ(rig.handler->playbackState().value().queueIndex, 1);
    EXPECT_TRUE(rig.handler->playbackState().value().playing);
    EXPECT_EQ(rig.loadedId(), "1");
    EXPECT_TRUE(rig.engine->commands().isEmpty()); // nothing stopped, nothing reloaded
    EXPECT_EQ(preparedId(rig), "2");

    // The last item ends as before: the queue stops.
    rig.engine->finishSource();
    // The call before this one only moves from "1" to "2". This one ends "2", which has no
    // follower, and so brings the single stop.
    rig.engine->finishSource();
    EXPECT_EQ(rig.handler->currentIndex(), 2);
    EXPECT_EQ(rig.engine->commands(), QStringList{"stop"});
    EXPECT_FALSE(rig.handler->playbackState().value().playing);
}

TEST(AudioHandlerGapless, APreparedItemThatCannotBeOpenedFailsAsALoadDoes)
{
    orvo::testing::SnackBarRecorder snackBars;
    AudioHandlerRig rig;
    rig.queue(3);
    runTask(rig.handler->play());
    runTask(rig.handler->skipToQueueItem(0));
    rig.engine->clearCommands();
    // The handler answers the failed move by loading "1" itself, and this makes that load fail as
    // well. The single message expected below shows that the user is told once and not twice.
    rig.engine->failCommand("setAudioSource", "file not found");

    // The argument makes the engine report the move to "1" together with the reason why that
    // source could not be opened.
    rig.engine->finishSource("file not found");

    EXPECT_EQ(rig.handler->currentIndex(), 1);
    EXPECT_EQ(rig.currentItemId(), "1");
    EXPECT_TRUE(rig.engine->commands().contains("setAudioSource " + AudioHandlerRig::url("1")));
    EXPECT_EQ(snackBars.messages(), QStringList{"Erreur de lecture: file not found"});
}

TEST(AudioHandlerGapless, AMoveDuringALoadLeavesTheLoadInCharge)
{
    AudioHandlerRig rig;
    rig.queue(3);
    runTask(rig.handler->play());
    runTask(rig.handler->skipToQueueItem(0));
    rig.engine->holdCommands(true);
    auto skipping = rig.handler->skipToQueueItem(2);
    // The skip is stuck at its first command, so the engine has not been given "2" yet: it still
    // holds "0" with "1" prepared behind it.
    ASSERT_EQ(rig.engine->heldCommands(), QStringList{"pause"});

    // The engine reaches the end of "0" and moves to "1" meanwhile.
    rig.engine->finishSource();
    rig.engine->releaseAll();
    runTask(std::move(skipping));

    EXPECT_EQ(rig.handler->currentIndex(), 2);
    EXPECT_EQ(rig.currentItemId(), "2");
    EXPECT_EQ(rig.loadedId(), "2");
    // "2" is the last item, so an id here would be a remnant of the move to "1" that the load
    // overtook.
    EXPECT_EQ(preparedId(rig), "");
}
