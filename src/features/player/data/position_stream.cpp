#include "features/player/data/position_stream.h"

namespace orvo {

PositionStream::PositionStream(std::function<std::chrono::microseconds()> sample,
                               std::chrono::milliseconds interval)
{
    timer_.setInterval(interval);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout,
                     [this, sample = std::move(sample)] { values_.add(sample()); });
    timer_.start();
}

} // namespace orvo
