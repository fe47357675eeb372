/*
 * Empties the waiter list and queues one resume per handle, so a coroutine awaiting again waits
 * for the next fire().
 */
#include "core/async/async_event.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace orvo {

void AsyncEvent::fire()
{
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto handle : waiters) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
}

} // namespace orvo
