/*
 * Runs a separate repeating timer for each subscriber and passes it a freshly sampled position on
 * every tick. The timers live in a shared state that subscriptions refer to weakly, so cancelling
 * twice, or after the stream is gone, does nothing.
 */
#include "features/player/data/position_stream.h"

namespace orvo {

PositionStream::PositionStream(std::function<std::chrono::microseconds()> sample,
                               std::chrono::milliseconds interval)
    : state_(std::make_shared<State>(State{std::move(sample), interval, {}, 0}))
{
}

Subscription PositionStream::subscribe(Listener listener)
{
    const auto id = state_->nextId++;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(state_->interval);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(
        timer.get(), &QTimer::timeout,
        [sample = state_->sample, listener = std::move(listener)] { listener(sample()); });
    timer->start();
    state_->timers.emplace(id, std::move(timer));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
        const auto state = weak.lock();
        if (!state)
            return;
        const auto it = state->timers.find(id);
        if (it == state->timers.end())
            return;
        // The listener may be cancelling from inside its own tick.
        QTimer *timer = it->second.release();
        // Stopped at once, so that no further tick reaches the listener before the event loop
        // deletes the timer.
        timer->stop();
        timer->deleteLater();
        state->timers.erase(it);
    });
}

} // namespace orvo
