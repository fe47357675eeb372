#pragma once

#include <chrono>
#include <functional>

namespace orvo {

// Measures elapsed time while running; can be stopped, resumed and reset.
// The clock is injectable so that tests control time.
class Stopwatch {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit Stopwatch(Clock clock);

    void start();
    void stop();
    // Back to zero elapsed time; a running stopwatch keeps running.
    void reset();
    bool isRunning() const { return running_; }
    std::chrono::microseconds elapsed() const;

private:
    Clock clock_;
    bool running_ = false;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::duration accumulated_{0};
};

} // namespace orvo
