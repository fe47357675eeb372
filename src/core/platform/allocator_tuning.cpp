#include "core/platform/allocator_tuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orvo {

#ifdef __GLIBC__
namespace {
void trimHeap()
{
    malloc_trim(0);
}
} // namespace
#endif

void tuneAllocator()
{
#ifdef __GLIBC__
    // Fixed values also switch the sliding thresholds off: a freed 4 MB
    // image no longer raises the mapping threshold to 4 MB (and the trim
    // threshold to 8 MB) for the rest of the session.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

HeapTrimmer::HeapTrimmer(std::chrono::milliseconds interval)
{
#ifdef __GLIBC__
    // No need to be punctual: a coarse timer wakes the program least.
    timer_.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &trimHeap);
    timer_.start(interval);
    soon_.setSingleShot(true);
    soon_.setInterval(std::chrono::seconds(1));
    QObject::connect(&soon_, &QTimer::timeout, &trimHeap);
#else
    Q_UNUSED(interval);
#endif
}

void HeapTrimmer::trimSoon()
{
#ifdef __GLIBC__
    soon_.start();
#endif
}

} // namespace orvo
