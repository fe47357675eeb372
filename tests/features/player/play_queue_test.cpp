/*
 * Checks the play queue's index arithmetic without an engine or a database. The queue keeps its
 * items in insertion order and, beside them, a list of indices giving the order of playing; the
 * current item is named by its insertion index, with -1 for none. Shuffling is passed in as a
 * function, so most tests use one that keeps or reverses the list and can state the exact result.
 * Two tests use a seeded random shuffle and check properties that hold for any order.
 */
#include "features/player/domain/play_queue.h"
#include "support/media_item_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using orvo::MediaItem;
using orvo::PlayQueue;
using orvo::testing::idsOf;

namespace {

// Leaves the list as it is, so the result shows just what the queue itself arranged.
const PlayQueue::Shuffle keepOrder = [](QList<int> &) {};
// Gives a known order that still differs from the input, which makes visible which indices were
// handed to the shuffle.
const PlayQueue::Shuffle reverseOrder = [](QList<int> &values) {
    std::reverse(values.begin(), values.end());
};

MediaItem item(const QString &id)
{
    MediaItem made;
    made.id = id;
    return made;
}

// Without a prefix the id equals the insertion index, so the expected ids in the tables can be
// read as indices. A prefix keeps items added later distinct from those.
QList<MediaItem> items(int count, const QString &prefix = {})
{
    QList<MediaItem> made;
    for (int i = 0; i < count; ++i)
        made.append(item(prefix + QString::number(i)));
    return made;
}

// Items "0".."count-1" with `current` current; shuffled in `order` unless it is empty.
PlayQueue queueOf(int count, int current, const QList<int> &order = {})
{
    PlayQueue queue;
    // An empty order also turns shuffling off, leaving insertion order. The shuffle function
    // matters only when a given order does not fit and has to be remade.
    queue.restore(items(count), current, !order.isEmpty(), order, keepOrder);
    return queue;
}

// The ids heard from the current item on, following nextIndex without wrapping.
QStringList playThrough(PlayQueue &queue)
{
    // Needs a current item, as the index is used unchecked. The queue is moved along and stays at
    // the last item heard.
    QStringList heard{queue.items().at(queue.currentIndex()).id};
    // At the end nextIndex gives -1, which select refuses, and the loop stops. The size limit ends
    // it if the order runs in a circle: one id too many is then in the list, so the comparison
    // fails instead of hanging.
    while (queue.select(queue.nextIndex(false)) && heard.size() <= queue.size())
        heard.append(queue.items().at(queue.currentIndex()).id);
    return heard;
}

// Puts two lists in a comparable order while keeping duplicates, so an item heard twice still
// shows up as a difference.
QStringList sorted(QStringList ids)
{
    ids.sort();
    return ids;
}

} // namespace

TEST(PlayQueue, NextAndPreviousFollowShuffleAndWrap)
{
    // A queue of three; shuffled cases have the order [2, 0, 1].
    const struct {
        const char *name;
        QList<int> order;
        bool wrap;
        // All three numbers are insertion indices, not places in the shuffled order, and -1 means
        // no neighbour. With the order [2, 0, 1] and current 0, the place is the middle one, so
        // next is 1 and previous is 2.
        int current;
        int next;
        int previous;
    } cases[] = {
        {"first", {}, false, 0, 1, -1},
        {"middle", {}, false, 1, 2, 0},
        {"last", {}, false, 2, -1, 1},
        {"last, wrapping", {}, true, 2, 0, 1},
        {"first, wrapping", {}, true, 0, 1, 2},
        {"shuffled first", {2, 0, 1}, false, 2, 0, -1},
        {"shuffled first, wrapping", {2, 0, 1}, true, 2, 0, 1},
        {"shuffled middle", {2, 0, 1}, false, 0, 1, 2},
        {"shuffled last", {2, 0, 1}, false, 1, -1, 0},
        {"shuffled last, wrapping", {2, 0, 1}, true, 1, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PlayQueue queue = queueOf(3, c.current, c.order);
        // The neighbours mean nothing if the setup went wrong, so the test stops here in that
        // case.
        ASSERT_EQ(queue.currentIndex(), c.current);
        EXPECT_EQ(queue.nextIndex(c.wrap), c.next);
        EXPECT_EQ(queue.previousIndex(c.wrap), c.previous);
    }
}

TEST(PlayQueue, NothingCurrentStartsAtTheFirstItemAndAnEmptyQueueHasNoNeighbours)
{
    PlayQueue queue;
    for (const bool wrap : {false, true}) {
        EXPECT_EQ(queue.nextIndex(wrap), -1);
        EXPECT_EQ(queue.previousIndex(wrap), -1);
    }
    // Appending does not choose a current item; that takes a select.
    queue.append(items(3), keepOrder);
    EXPECT_EQ(queue.currentIndex(), -1);
    // With nothing current, going forward enters at the first item. Going back has nowhere to go
    // unless it wraps, and then it enters at the last.
    EXPECT_EQ(queue.nextIndex(false), 0);
    EXPECT_EQ(queue.previousIndex(false), -1);
    EXPECT_EQ(queue.previousIndex(true), 2);
    // 3 is one past the end of three items. A refused select must leave the current index as it
    // was.
    EXPECT_FALSE(queue.select(3));
    EXPECT_FALSE(queue.select(-1));
    EXPECT_EQ(queue.currentIndex(), -1);
}

TEST(PlayQueue, RemovalNamesWhatBecameCurrent)
{
    using Removal = PlayQueue::Removal;
    // A queue of three; shuffled cases have the order [2, 0, 1].
    const struct {
        const char *name;
        QList<int> order;
        // Matters when the current item is removed from the end of the playing order: wrapping
        // makes the first item its successor, otherwise its predecessor takes over.
        bool wrap;
        int current;
        int removed;
        Removal removal;
        // The index after the remaining items have moved up. Removing 0 from the order [2, 0, 1]
        // while it is current makes item "1" current, and that item now stands at index 0.
        int currentAfter;
        QStringList playingOrderAfter;
    } cases[] = {
        {"before the current", {}, false, 1, 0, Removal::currentKept, 0, {"1", "2"}},
        {"after the current", {}, false, 1, 2, Removal::currentKept, 1, {"0", "1"}},
        {"the current", {}, false, 1, 1, Removal::successorCurrent, 1, {"0", "2"}},
        {"the current and last", {}, false, 2, 2, Removal::predecessorCurrent, 1, {"0", "1"}},
        {"the current and last, wrapping",
         {},
         true,
         2,
         2,
         Removal::successorCurrent,
         0,
         {"0", "1"}},
        {"the shuffled current", {2, 0, 1}, false, 0, 0, Removal::successorCurrent, 0, {"2", "1"}},
        {"the shuffled last", {2, 0, 1}, false, 1, 1, Removal::predecessorCurrent, 0, {"2", "0"}},
        {"the shuffled last, wrapping",
         {2, 0, 1},
         true,
         1,
         1,
         Removal::successorCurrent,
         1,
         {"2", "0"}},
        {"before the shuffled current",
         {2, 0, 1},
         false,
         1,
         0,
         Removal::currentKept,
         0,
         {"2", "1"}},
        {"out of range", {}, false, 1, 3, Removal::ignored, 1, {"0", "1", "2"}},
        {"below range", {}, false, 1, -1, Removal::ignored, 1, {"0", "1", "2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayQueue queue = queueOf(3, c.current, c.order);
        EXPECT_EQ(queue.removeAt(c.removed, c.wrap), c.removal);
        EXPECT_EQ(queue.currentIndex(), c.currentAfter);
        EXPECT_EQ(idsOf(queue.playingOrder()), c.playingOrderAfter);
        // One entry per item must remain; an index left behind would point at a wrong item or past
        // the end.
        EXPECT_EQ(queue.shuffleIndices().size(), queue.size());
    }
}

TEST(PlayQueue, RemovingTheOnlyItemLeavesNothingCurrent)
{
    for (const bool wrap : {false, true}) {
        PlayQueue queue = queueOf(1, 0);
        // Wrapping must not make the removed item its own successor, so both settings give the
        // same result.
        EXPECT_EQ(queue.removeAt(0, wrap), PlayQueue::Removal::noneCurrent);
        EXPECT_TRUE(queue.isEmpty());
        EXPECT_TRUE(queue.shuffleIndices().isEmpty());
        EXPECT_EQ(queue.currentIndex(), -1);
    }
}

TEST(PlayQueue, AppendedItemsComeAfterTheCurrentOne)
{
    // A queue of four; shuffled cases have the order [2, 0, 1, 3].
    const struct {
        const char *name;
        QList<int> order;
        int current;
        // The -1 selects the call for several items, so it cannot serve as a clock value in this
        // table.
        qint64 clockMs; // -1: several items ("a0", "a1") appended at once
        QStringList playingOrderAfter;
    } cases[] = {
        {"one, in order", {}, 1, 7, {"0", "1", "2", "3", "N"}},
        // Positions after the current one (2..4): 7 % 3 = 1 -> position 3.
        {"one, shuffled, at the clock's place", {2, 0, 1, 3}, 0, 7, {"2", "0", "1", "N", "3"}},
        {"one, shuffled, last current", {2, 0, 1, 3}, 3, 12345, {"2", "0", "1", "3", "N"}},
        // Positions 1..4 after the first: -3 taken as 1 -> position 2.
        {"one, clock before the epoch", {2, 0, 1, 3}, 2, -3, {"2", "0", "N", "1", "3"}},
        {"several, in order", {}, 1, -1, {"0", "1", "2", "3", "a0", "a1"}},
        // Shuffled among themselves (reversed here), after the order so far.
        {"several, shuffled", {2, 0, 1, 3}, 0, -1, {"2", "0", "1", "3", "a1", "a0"}},
        {"several, shuffled, first current", {2, 0, 1, 3}, 2, -1, {"2", "0", "1", "3", "a1", "a0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayQueue queue = queueOf(4, c.current, c.order);
        // The two overloads place items differently: the list is shuffled by the function given,
        // while a single item gets its place from the clock. Unshuffled, both go to the end, which
        // is why the clock value 7 has no effect in the first row.
        if (c.clockMs == -1)
            queue.append(items(2, QStringLiteral("a")), reverseOrder);
        else
            queue.append(item(QStringLiteral("N")), c.clockMs);
        EXPECT_EQ(idsOf(queue.playingOrder()), c.playingOrderAfter);
        // New items go behind the existing ones in insertion order, so the current index needs no
        // correction.
        EXPECT_EQ(queue.currentIndex(), c.current);
        // Insertion order only grows at its end.
        EXPECT_EQ(idsOf(queue.items()).mid(0, 4), (QStringList{"0", "1", "2", "3"}));
    }
}

TEST(PlayQueue, AppendingToAShuffledQueueWithNothingCurrentShufflesEverything)
{
    PlayQueue queue;
    // Switched on while the queue is empty, so the mode has to be remembered until items arrive.
    queue.setShuffled(true, keepOrder);
    queue.append(items(3), reverseOrder);
    // The indices 0, 1, 2 go to the shuffle together and come back reversed; no item is held at
    // the front, because none is current.
    EXPECT_EQ(queue.shuffleIndices(), (QList<int>{2, 1, 0}));
    queue.append(item(QStringLiteral("N")), 5);
    // Nothing current: any position; 5 % 4 = 1.
    EXPECT_EQ(queue.shuffleIndices(), (QList<int>{2, 3, 1, 0}));
}

TEST(PlayQueue, PlayNextGoesRightAfterTheCurrentItem)
{
    // A queue of four; shuffled cases have the order [2, 0, 1, 3].
    const struct {
        const char *name;
        QList<int> order;
        int current;
        QStringList playingOrderAfter;
        // The item goes behind the current one in insertion order too, even when shuffled. With 0
        // current it takes index 1, and the old 1, 2 and 3 become 2, 3 and 4, so the indices in
        // the shuffled order must be raised as well.
        QStringList itemsAfter;
    } cases[] = {
        {"first current", {}, 0, {"0", "N", "1", "2", "3"}, {"0", "N", "1", "2", "3"}},
        {"last current", {}, 3, {"0", "1", "2", "3", "N"}, {"0", "1", "2", "3", "N"}},
        {"shuffled, first current",
         {2, 0, 1, 3},
         2,
         {"2", "N", "0", "1", "3"},
         {"0", "1", "2", "N", "3"}},
        {"shuffled, middle current",
         {2, 0, 1, 3},
         0,
         {"2", "0", "N", "1", "3"},
         {"0", "N", "1", "2", "3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayQueue queue = queueOf(4, c.current, c.order);
        const QString currentId = queue.items().at(c.current).id;
        queue.insertNext(item(QStringLiteral("N")));
        EXPECT_EQ(idsOf(queue.playingOrder()), c.playingOrderAfter);
        EXPECT_EQ(idsOf(queue.items()), c.itemsAfter);
        // Compared by id, since an index alone would not show that a different item had moved
        // there.
        EXPECT_EQ(queue.items().at(queue.currentIndex()).id, currentId);
        EXPECT_EQ(queue.items().at(queue.nextIndex(false)).id, "N");
    }

    PlayQueue empty;
    empty.insertNext(item(QStringLiteral("N")));
    EXPECT_EQ(idsOf(empty.items()), QStringList{"N"});
    EXPECT_EQ(empty.currentIndex(), -1); // the caller decides whether it starts
}

TEST(PlayQueue, ShuffleOnPutsTheCurrentItemFirstAndOffRestoresInsertionOrder)
{
    // A fixed seed makes runs repeatable, but std::shuffle may give other results with another
    // standard library, so the checks below do not name a shuffled order.
    std::mt19937 random(27);
    const PlayQueue::Shuffle shuffle = [&random](QList<int> &values) {
        std::shuffle(values.begin(), values.end(), random);
    };
    PlayQueue queue = queueOf(10, 4);
    EXPECT_TRUE(queue.setShuffled(true, shuffle));
    EXPECT_FALSE(queue.setShuffled(true, shuffle)); // unchanged: the order stays
    // The current item moves to the front so that all the others still lie ahead of it. Its
    // insertion index stays 4 while its playing position becomes 0.
    EXPECT_EQ(queue.shuffleIndices().first(), 4);
    EXPECT_EQ(queue.playingPosition(), 0);
    EXPECT_EQ(queue.currentIndex(), 4);
    EXPECT_EQ(sorted(idsOf(queue.playingOrder())), sorted(idsOf(queue.items())));

    EXPECT_TRUE(queue.setShuffled(false, shuffle));
    // Switching off returns to plain counting order, where playing position and insertion index
    // are the same again.
    EXPECT_EQ(queue.shuffleIndices(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(queue.playingOrder(), queue.items());
    EXPECT_EQ(queue.currentIndex(), 4);
    EXPECT_EQ(queue.playingPosition(), 4);
}

TEST(PlayQueue, ShuffledPlayingHearsEveryItemOnce)
{
    std::mt19937 random(6);
    const PlayQueue::Shuffle shuffle = [&random](QList<int> &values) {
        std::shuffle(values.begin(), values.end(), random);
    };
    // How the queue came to be shuffled and grew while playing.
    const struct {
        const char *name;
        // With eight items and the start item first, seven skips reach the last one, so that row
        // appends when nothing is left to play.
        int skipsBeforeAppend;
        int appended; // 0: nothing; 1: one item; more: several at once
    } cases[] = {
        {"shuffled from the start item", 0, 0},
        {"an item appended halfway", 3, 1},
        {"several appended halfway (the auto-queue)", 3, 4},
        {"several appended at the last item", 7, 3},
    };
    for (const auto &c : cases) {
        // Each start continues with the same generator, so the orders are not simply repeated from
        // one round to the next.
        for (int start = 0; start < 8; ++start) {
            SCOPED_TRACE(testing::Message() << c.name << ", starting at " << start);
            PlayQueue queue;
            queue.setShuffled(true, shuffle);
            queue.append(items(8), shuffle);
            ASSERT_TRUE(queue.select(start));
            // Brings the start item to the front. Without this, items standing before it in the
            // order would not be heard, as the playing does not wrap.
            ASSERT_TRUE(queue.reshuffleStartingWith(start, shuffle));
            QStringList heard{queue.items().at(start).id};
            for (int i = 0; i < c.skipsBeforeAppend; ++i) {
                ASSERT_TRUE(queue.select(queue.nextIndex(false)));
                heard.append(queue.items().at(queue.currentIndex()).id);
            }
            // Multiplying the start spreads the clock values over the free places. After three
            // skips there are five, positions 4 to 8: start 0 gives position 4, and start 1 gives
            // 7919 % 5 = 4, so position 8.
            if (c.appended == 1)
                queue.append(item(QStringLiteral("a0")), start * 7919);
            else if (c.appended > 1)
                queue.append(items(c.appended, QStringLiteral("a")), shuffle);
            // playThrough begins by noting the current item, which is already in the list, so the
            // queue has to step on first or that item would be counted twice.
            if (queue.select(queue.nextIndex(false)))
                heard.append(playThrough(queue));
            EXPECT_EQ(sorted(heard), sorted(idsOf(queue.items())));
        }
    }
}

TEST(PlayQueue, RestoreKeepsAFittingOrderAndRemakesOneThatDoesNot)
{
    const struct {
        const char *name;
        int current;
        bool shuffled;
        // An order fits when it names each existing index once. For [2, 0, 5] with 1 current, the
        // others, 0 and 2, are reversed to 2, 0 and placed behind the current one, giving [1, 2,
        // 0].
        QList<int> order;
        QList<int> orderAfter;
        // An index outside the queue is brought to the nearest end: 9 becomes 2 and -4 becomes 0.
        int currentAfter;
    } cases[] = {
        {"a fitting order", 1, true, {2, 0, 1}, {2, 0, 1}, 1},
        {"an order naming a missing item: current first", 1, true, {2, 0, 5}, {1, 2, 0}, 1},
        {"an order too short", 2, true, {0, 2}, {2, 1, 0}, 2},
        {"not shuffled: insertion order", 1, false, {2, 0, 1}, {0, 1, 2}, 1},
        {"a current index past the end", 9, false, {}, {0, 1, 2}, 2},
        {"a current index below the start", -4, false, {}, {0, 1, 2}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayQueue queue;
        queue.restore(items(3), c.current, c.shuffled, c.order, reverseOrder);
        EXPECT_EQ(queue.shuffleIndices(), c.orderAfter);
        EXPECT_EQ(queue.currentIndex(), c.currentAfter);
        // The shuffle mode is kept even when the order had to be remade.
        EXPECT_EQ(queue.shuffled(), c.shuffled);
    }
}

TEST(PlayQueue, ClearKeepsShuffleAndFindsFirstCopies)
{
    PlayQueue queue;
    // The same id may be queued twice. The search then names the lowest index, and an unknown id
    // gives an empty optional, not -1.
    queue.append({item("a"), item("b"), item("a")}, keepOrder);
    EXPECT_EQ(queue.firstIndexOf(QStringLiteral("a")), 0);
    EXPECT_EQ(queue.firstIndexOf(QStringLiteral("b")), 1);
    EXPECT_EQ(queue.firstIndexOf(QStringLiteral("missing")), std::nullopt);

    // A current item and a shuffled order are set up first, so that clear has both to reset. The
    // shuffle mode is the listener's choice and survives.
    queue.select(1);
    queue.setShuffled(true, keepOrder);
    queue.clear();
    EXPECT_TRUE(queue.items().isEmpty());
    EXPECT_TRUE(queue.shuffleIndices().isEmpty());
    EXPECT_TRUE(queue.playingOrder().isEmpty());
    EXPECT_EQ(queue.currentIndex(), -1);
    EXPECT_TRUE(queue.shuffled());
}
