#include "features/player/domain/play_queue.h"

#include <algorithm>
#include <numeric>

namespace orvo {

QList<MediaItem> PlayQueue::playingOrder() const
{
    // An order that does not cover the items (it always should) shows them
    // as queued rather than half of them.
    if (!shuffled_ || shuffleIndices_.size() != items_.size())
        return items_;
    QList<MediaItem> ordered;
    ordered.reserve(items_.size());
    for (int index : shuffleIndices_)
        ordered.append(items_.at(index));
    return ordered;
}

int PlayQueue::playingPosition() const
{
    return shuffled_ ? static_cast<int>(shuffleIndices_.indexOf(current_)) : current_;
}

std::optional<int> PlayQueue::firstIndexOf(const QString &id) const
{
    for (int i = 0; i < items_.size(); ++i) {
        if (items_.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

int PlayQueue::step(int from, int direction, bool wrap) const
{
    const int length = shuffled_ ? static_cast<int>(shuffleIndices_.size()) : size();
    const int position = shuffled_ ? static_cast<int>(shuffleIndices_.indexOf(from)) : from;
    const auto indexAt = [this](int at) { return shuffled_ ? shuffleIndices_.at(at) : at; };
    // An index missing from the shuffle order has no neighbours in it; in
    // insertion order "nothing current" (-1) sits just before the first item.
    const bool placed = !shuffled_ || position != -1;
    const int target = position + direction;
    if (placed && target >= 0 && target < length)
        return indexAt(target);
    if (!wrap || length == 0)
        return -1;
    return indexAt(direction > 0 ? 0 : length - 1);
}

int PlayQueue::neighbourOfRemoved(int index, int direction, bool wrap) const
{
    const int neighbour = step(index, direction, wrap);
    if (neighbour == -1 || neighbour == index)
        return -1;
    return neighbour > index ? neighbour - 1 : neighbour;
}

bool PlayQueue::select(int index)
{
    if (index < 0 || index >= size())
        return false;
    current_ = index;
    return true;
}

void PlayQueue::append(MediaItem item, qint64 clockMs)
{
    const int added = size();
    items_.append(std::move(item));
    if (!shuffled_) {
        shuffleIndices_.append(added);
        return;
    }
    // Somewhere after the current item, so that it is still to come; the
    // clock picks the place among those positions.
    const int first = static_cast<int>(shuffleIndices_.indexOf(current_)) + 1;
    const qint64 positions = shuffleIndices_.size() + 1 - first;
    const qint64 offset = ((clockMs % positions) + positions) % positions;
    shuffleIndices_.insert(first + offset, added);
}

void PlayQueue::append(const QList<MediaItem> &items, const Shuffle &shuffle)
{
    const int first = size();
    items_.append(items);
    QList<int> added(items.size());
    std::iota(added.begin(), added.end(), first);
    if (shuffled_ && current_ != -1) {
        // Once something plays, the new block is shuffled on its own and
        // follows the order already set: reshuffling everything would play
        // again what was heard and put what was still to come behind the
        // new tracks.
        shuffle(added);
        shuffleIndices_.append(added);
        return;
    }
    shuffleIndices_.append(added);
    if (shuffled_)
        regenerate(current_, shuffle);
}

void PlayQueue::insertNext(MediaItem item)
{
    // In insertion order it follows the current item too, so that turning
    // shuffle off later keeps it next.
    const int inserted = current_ + 1;
    items_.insert(inserted, std::move(item));
    if (!shuffled_) {
        resetToIdentity();
        return;
    }
    for (int &value : shuffleIndices_) {
        if (value >= inserted)
            ++value;
    }
    const int current = static_cast<int>(shuffleIndices_.indexOf(current_));
    shuffleIndices_.insert(current + 1, inserted);
}

PlayQueue::Removal PlayQueue::removeAt(int index, bool wrap)
{
    if (index < 0 || index >= size())
        return Removal::ignored;
    const bool removesCurrent = index == current_;
    const int successor = removesCurrent ? neighbourOfRemoved(index, 1, wrap) : -1;
    const int predecessor = removesCurrent ? neighbourOfRemoved(index, -1, wrap) : -1;
    items_.removeAt(index);
    shuffleIndices_.removeOne(index);
    for (int &value : shuffleIndices_) {
        if (value > index)
            --value;
    }
    if (!removesCurrent) {
        if (index < current_)
            --current_;
        return Removal::currentKept;
    }
    if (successor != -1) {
        current_ = successor;
        return Removal::successorCurrent;
    }
    if (predecessor != -1) {
        current_ = predecessor;
        return Removal::predecessorCurrent;
    }
    current_ = -1;
    return Removal::noneCurrent;
}

void PlayQueue::clear()
{
    items_.clear();
    shuffleIndices_.clear();
    current_ = -1;
}

bool PlayQueue::setShuffled(bool on, const Shuffle &shuffle)
{
    if (on == shuffled_)
        return false;
    shuffled_ = on;
    if (on)
        regenerate(current_, shuffle);
    else
        resetToIdentity();
    return true;
}

bool PlayQueue::reshuffleStartingWith(int index, const Shuffle &shuffle)
{
    if (!shuffled_ || index < 0 || index >= size())
        return false;
    regenerate(index, shuffle);
    return true;
}

void PlayQueue::restore(QList<MediaItem> items, int currentIndex, bool shuffled,
                        const QList<int> &shuffleOrder, const Shuffle &shuffle)
{
    items_ = std::move(items);
    shuffled_ = shuffled;
    current_ = items_.isEmpty() ? -1 : std::clamp(currentIndex, 0, size() - 1);
    resetToIdentity();
    if (!shuffled)
        return;
    QList<int> sorted = shuffleOrder;
    std::sort(sorted.begin(), sorted.end());
    if (sorted == shuffleIndices_)
        shuffleIndices_ = shuffleOrder;
    else
        regenerate(current_, shuffle);
}

void PlayQueue::regenerate(int keepFirst, const Shuffle &shuffle)
{
    resetToIdentity();
    if (keepFirst >= 0 && keepFirst < size()) {
        shuffleIndices_.removeOne(keepFirst);
        shuffle(shuffleIndices_);
        shuffleIndices_.prepend(keepFirst);
    } else {
        shuffle(shuffleIndices_);
    }
}

void PlayQueue::resetToIdentity()
{
    shuffleIndices_.resize(size());
    std::iota(shuffleIndices_.begin(), shuffleIndices_.end(), 0);
}

} // namespace orvo
