/*
 * Adds up the spans between start and stop; starting while running or stopping while stopped
 * changes nothing.
 */
#include "features/player/data/stopwatch.h"

namespace orvo {

Stopwatch::Stopwatch(Clock clock) : clock_(std::move(clock)) {}

void Stopwatch::start()
{
    if (running_)
        return;
    running_ = true;
    startedAt_ = clock_();
}

void Stopwatch::stop()
{
    if (!running_)
        return;
    accumulated_ += clock_() - startedAt_;
    running_ = false;
}

void Stopwatch::reset()
{
    accumulated_ = {};
    if (running_)
        startedAt_ = clock_();
}

std::chrono::microseconds Stopwatch::elapsed() const
{
    // With 3 s accumulated and a restart 2 s ago this gives 5 s.
    const auto total = running_ ? accumulated_ + (clock_() - startedAt_) : accumulated_;
    return std::chrono::duration_cast<std::chrono::microseconds>(total);
}

} // namespace orvo
