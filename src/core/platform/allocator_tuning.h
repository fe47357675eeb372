#pragma once

namespace orvo {

// Called once, first thing in main. With glibc, large blocks (decoded and
// scaled cover images of several megabytes, made on Qt's image thread) are
// mapped and unmapped one by one instead of being kept in a thread's arena:
// glibc's sliding thresholds otherwise keep every freed one, and the resident
// size grows by about 100 MB over an hour of browsing. Elsewhere it does
// nothing.
void tuneAllocator();

} // namespace orvo
