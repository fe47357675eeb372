#pragma once

#include "core/async/async_event.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvo {

namespace detail {
template <typename T> struct Completion {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> result;
    std::exception_ptr error;
    AsyncEvent finished;
};

template <typename T>
QCoro::Task<> runQueuedAction(std::function<QCoro::Task<T>()> action,
                              std::shared_ptr<Completion<T>> completion)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await action();
            completion->result.emplace();
        } else {
            completion->result.emplace(co_await action());
        }
    } catch (...) {
        completion->error = std::current_exception();
    }
    completion->finished.fire();
}
} // namespace detail

// Runs asynchronous actions one at a time, in the order they were handed
// in, with at least the minimum interval between the end of one action and
// the start of the next. A failed action fails only its own caller; the
// pause after it holds all the same. Clock and sleep are injectable so that
// tests control time.
class RateLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    explicit RateLimiter(std::chrono::milliseconds minimumInterval);
    RateLimiter(std::chrono::milliseconds minimumInterval, Clock clock, Sleep sleep);

    // Queues the action and gives its result (or its error) once it ran. The
    // action never runs inside this call, always later from the event loop.
    template <typename T> QCoro::Task<T> execute(std::function<QCoro::Task<T>()> action)
    {
        auto completion = std::make_shared<detail::Completion<T>>();
        state_->queue.push_back([action = std::move(action), completion] {
            return detail::runQueuedAction<T>(action, completion);
        });
        processQueue(state_);
        while (!completion->result && !completion->error)
            co_await completion->finished;
        if (completion->error)
            std::rethrow_exception(completion->error);
        if constexpr (!std::is_void_v<T>)
            co_return std::move(*completion->result);
    }

    std::chrono::milliseconds minimumInterval() const { return state_->minimumInterval; }

private:
    // Shared with the running processor: queued actions still run when the
    // limiter's owner is gone.
    struct State {
        std::chrono::milliseconds minimumInterval;
        Clock clock;
        Sleep sleep;
        std::optional<std::chrono::steady_clock::time_point> lastCompletion;
        std::deque<std::function<QCoro::Task<>()>> queue;
        bool processing = false;
    };

    // Started, not awaited; a second call while one runs returns at once.
    static QCoro::Task<> processQueue(std::shared_ptr<State> state);
    static QCoro::Task<> waitForSlot(State &state);

    std::shared_ptr<State> state_;
};

} // namespace orvo
