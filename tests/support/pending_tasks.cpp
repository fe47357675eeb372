#include "support/pending_tasks.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace orvo::testing {

void finishPendingTasks()
{
    // Long enough for a local server's answer or a database worker's result
    // to come back, short enough not to slow the suite.
    constexpr int quietMs = 200;
    constexpr int limitMs = 2000;
    auto *dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer quiet;
    QElapsedTimer total;
    quiet.start();
    total.start();
    while (quiet.elapsed() < quietMs && total.elapsed() < limitMs) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (dispatcher->processEvents(QEventLoop::AllEvents))
            quiet.restart();
        else
            QThread::msleep(2);
    }
}

} // namespace orvo::testing
