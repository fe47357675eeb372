#pragma once

#include <QTimer>

#include <chrono>

namespace orvo {

// Called once, first thing in main. With glibc, large blocks (decoded and
// scaled cover images of several megabytes, made on Qt's image thread) are
// mapped and unmapped one by one instead of being kept in a thread's arena:
// glibc's sliding thresholds otherwise keep every freed one, and the resident
// size grows by about 100 MB over an hour of browsing. Elsewhere it does
// nothing.
void tuneAllocator();

// Hands the heap's freed pages back to the system at a steady pace. Freed
// small blocks leave whole pages free inside the arenas, which glibc keeps:
// even with the tuning above, an hour of use left 12 MB more anonymous
// memory, all of it returned by one trim. Elsewhere it does nothing.
class HeapTrimmer {
public:
    explicit HeapTrimmer(std::chrono::milliseconds interval);

    // Trims once more, a second after the last call: what leaving a page
    // freed goes back then, not at the next round (half a minute later, 14 MB
    // still held after closing a playlist of 10k tracks).
    void trimSoon();

private:
    QTimer timer_;
    QTimer soon_;
};

} // namespace orvo
