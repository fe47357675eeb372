#pragma once

#include "features/player/domain/media_item.h"

#include <QList>

#include <functional>
#include <optional>

namespace orvo {

// What plays in which order: the items in insertion order, the shuffle order
// over them and the current index. A plain value: the caller brings the
// randomness, the clock and whether the order wraps (repeat all), so every
// rule here can be checked without an engine.
class PlayQueue {
public:
    // Reorders the list uniformly at random.
    using Shuffle = std::function<void(QList<int> &)>;

    // What removing an item left current.
    enum class Removal {
        // Out of range: nothing changed.
        ignored,
        // Another item went; the current one stays (its index may shift).
        currentKept,
        // The current item went; the one that followed it in playing order
        // is current now.
        successorCurrent,
        // The current item went and nothing followed it; the one before it
        // is current now.
        predecessorCurrent,
        // The current item went and nothing is current any more.
        noneCurrent,
    };

    const QList<MediaItem> &items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    // Index into items(); -1 when nothing is current.
    int currentIndex() const { return current_; }
    bool shuffled() const { return shuffled_; }
    // Queue indices in shuffled playing order; the identity while shuffle is off.
    const QList<int> &shuffleIndices() const { return shuffleIndices_; }
    // The items in playing order, for display.
    QList<MediaItem> playingOrder() const;
    // Where the current item stands in playing order; -1 when it has no place.
    int playingPosition() const;
    std::optional<int> firstIndexOf(const QString &id) const;

    // The index that follows or precedes the current one in playing order;
    // past either end only when `wrap`. -1 when there is none.
    int nextIndex(bool wrap) const { return step(current_, 1, wrap); }
    int previousIndex(bool wrap) const { return step(current_, -1, wrap); }

    // Makes the item at `index` current; false (nothing changes) outside the queue.
    bool select(int index);

    // Appends one item. While shuffled it lands after the current item (so
    // that it is still to come), at the place `clockMs` picks among those.
    void append(MediaItem item, qint64 clockMs);
    // Appends several items. While shuffled and something is current, they
    // follow the order already set, shuffled among themselves; with nothing
    // current the whole order is shuffled anew.
    void append(const QList<MediaItem> &items, const Shuffle &shuffle);
    // Puts the item right after the current one, in insertion order and in
    // playing order.
    void insertNext(MediaItem item);
    Removal removeAt(int index, bool wrap);
    // Empties the queue; shuffle stays as it was.
    void clear();

    // False when shuffle already was in that state. Turning it on puts the
    // current item first; turning it off restores insertion order.
    bool setShuffled(bool on, const Shuffle &shuffle);
    // A new shuffled order with `index` first, so that starting there plays
    // every item once; false while not shuffled or for an index outside.
    bool reshuffleStartingWith(int index, const Shuffle &shuffle);
    // Puts back a queue kept from an earlier run. A shuffle order that is not
    // a permutation of the items is made anew with the current item first.
    void restore(QList<MediaItem> items, int currentIndex, bool shuffled,
                 const QList<int> &shuffleOrder, const Shuffle &shuffle);

private:
    int step(int from, int direction, bool wrap) const;
    // The neighbour of `index` in playing order, numbered as after its removal.
    int neighbourOfRemoved(int index, int direction, bool wrap) const;
    void regenerate(int keepFirst, const Shuffle &shuffle);
    void resetToIdentity();

    QList<MediaItem> items_;
    QList<int> shuffleIndices_;
    int current_ = -1;
    bool shuffled_ = false;
};

} // namespace orvo
