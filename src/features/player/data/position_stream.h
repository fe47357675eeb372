#pragma once

#include "core/async/value_stream.h"

#include <QTimer>

#include <chrono>
#include <functional>

namespace orvo {

// A stream of playing positions with a timer of its own: from its creation it
// samples the position at a fixed interval (the first value one interval
// later) for as long as it exists.
class PositionStream {
public:
    PositionStream(std::function<std::chrono::microseconds()> sample,
                   std::chrono::milliseconds interval);
    PositionStream(const PositionStream &) = delete;
    PositionStream &operator=(const PositionStream &) = delete;

    ValueStream<std::chrono::microseconds> &values() { return values_; }

private:
    ValueStream<std::chrono::microseconds> values_;
    QTimer timer_;
};

} // namespace orvo
