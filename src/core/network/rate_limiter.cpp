/*
 * Drains a queue of actions with a single processor, which sleeps off the rest of the interval
 * before it runs the next one.
 */
#include "core/network/rate_limiter.h"

#include "core/async/async.h"

namespace orvo {

using namespace std::chrono;

RateLimiter::RateLimiter(milliseconds minimumInterval)
    : RateLimiter(minimumInterval, &steady_clock::now, &delay)
{
}

RateLimiter::RateLimiter(milliseconds minimumInterval, Clock clock, Sleep sleep)
    : state_(std::make_shared<State>(
          State{minimumInterval, std::move(clock), std::move(sleep), std::nullopt, {}, false}))
{
}

QCoro::Task<> RateLimiter::waitForSlot(State &state)
{
    milliseconds remaining{0};
    if (state.lastCompletion) {
        const auto elapsed = duration_cast<milliseconds>(state.clock() - *state.lastCompletion);
        // With a 500 ms interval and 120 ms elapsed, 380 ms remain. Elapsed time is rounded down,
        // so rounding cannot shorten the pause.
        if (elapsed < state.minimumInterval)
            remaining = state.minimumInterval - elapsed;
    }
    // Even without a pause, the action starts from the event loop.
    co_await state.sleep(remaining);
}

QCoro::Task<> RateLimiter::processQueue(std::shared_ptr<State> state)
{
    // The running processor also picks up actions queued while it waits.
    if (state->processing)
        co_return;
    state->processing = true;
    // Whatever happens, the next execute() must be able to start a processor.
    struct Reset {
        State &state;
        ~Reset() { state.processing = false; }
    } reset{*state};

    while (!state->queue.empty()) {
        auto next = std::move(state->queue.front());
        state->queue.pop_front();
        co_await waitForSlot(*state);
        co_await next();
        // Reached after failed actions too, because runQueuedAction() catches their exceptions.
        state->lastCompletion = state->clock();
    }
}

} // namespace orvo
