#pragma once

#include <coroutine>
#include <vector>

namespace orvo {

// A broadcast wake-up that coroutines can await: every coroutine suspended on
// it resumes (from the event loop, never inside fire()) when fire() is called.
class AsyncEvent {
public:
    AsyncEvent() = default;
    AsyncEvent(const AsyncEvent &) = delete;
    AsyncEvent &operator=(const AsyncEvent &) = delete;
    ~AsyncEvent() { fire(); }

    void fire();

    auto operator co_await() noexcept
    {
        struct Awaiter {
            AsyncEvent &event;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { event.waiters_.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace orvo
