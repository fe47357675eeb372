#pragma once

#include "core/async/subscription.h"

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace orvo {

// A stream of playing positions. Each subscriber has a timer of its own:
// its first value comes one interval after it subscribed (sampled then, never
// a value kept from before), then one every interval while both it and the
// stream exist. Nothing is sampled while nobody listens.
class PositionStream {
public:
    using Listener = std::function<void(std::chrono::microseconds)>;

    PositionStream(std::function<std::chrono::microseconds()> sample,
                   std::chrono::milliseconds interval);
    PositionStream(const PositionStream &) = delete;
    PositionStream &operator=(const PositionStream &) = delete;

    [[nodiscard]] Subscription subscribe(Listener listener);

private:
    struct State {
        std::function<std::chrono::microseconds()> sample;
        std::chrono::milliseconds interval;
        std::map<std::uint64_t, std::unique_ptr<QTimer>> timers;
        std::uint64_t nextId = 0;
    };
    std::shared_ptr<State> state_;
};

} // namespace orvo
