/*
 * Checks that work sent to a worker brings its result or exception back to the awaiting caller,
 * that serial jobs share one thread, and that events wake suspended tasks. runTask drives a task
 * from a plain test body; waitUntil serves tasks that were left running.
 */
#include "core/async/async.h"
#include "core/async/async_event.h"
#include "core/async/run_task.h"

#include <QThread>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

using namespace orvo;

TEST(Async, RunOnWorkerReturnsOnTheCallerThread)
{
    auto *caller = QThread::currentThread();
    QThread *worker = nullptr;
    auto task = [&]() -> QCoro::Task<int> {
        const int v = co_await runOnWorker([&] {
            worker = QThread::currentThread();
            return 21;
        });
        EXPECT_EQ(QThread::currentThread(), caller);
        co_return v * 2;
    };
    EXPECT_EQ(runTask(task()), 42);
    EXPECT_NE(worker, caller);
}

TEST(Async, WorkerExceptionReachesTheAwaitingCaller)
{
    auto failing = runOnWorker([]() -> int { throw std::runtime_error("disk full"); });
    EXPECT_THROW(
        {
            try {
                runTask(std::move(failing));
            } catch (const std::runtime_error &e) {
                EXPECT_STREQ(e.what(), "disk full");
                // Thrown again so that EXPECT_THROW still sees it after the text was checked.
                throw;
            }
        },
        std::runtime_error);
}

TEST(Async, SerialWorkerRunsInOrderOnOneThread)
{
    SerialWorker worker;
    std::vector<int> order;
    std::set<QThread *> threads;
    auto task = [&]() -> QCoro::Task<> {
        for (int i = 0; i < 5; ++i) {
            co_await worker.run([&, i] {
                order.push_back(i);
                threads.insert(QThread::currentThread());
            });
        }
    };
    runTask(task());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(threads.size(), 1u);
}

TEST(Async, RunTaskFailsAHungTaskInsteadOfHanging)
{
    AsyncEvent release;
    bool ended = false;
    // The lambda needs a name: its coroutine reaches the captures through the lambda object, which
    // must still exist when the abandoned task resumes.
    auto hung = [&]() -> QCoro::Task<> {
        co_await release;
        ended = true;
    };
    EXPECT_THROW(runTask(hung(), std::chrono::milliseconds(20)), TaskTimeout);
    // The abandoned task still ends once what it waits for comes.
    release.fire();
    EXPECT_TRUE(waitUntil([&] { return ended; }));
}

TEST(Async, AsyncEventWakesEveryWaiter)
{
    AsyncEvent event;
    int woken = 0;
    auto waiter = [&]() -> QCoro::Task<> {
        co_await event;
        ++woken;
    };
    auto a = waiter();
    auto b = waiter();
    // QCoro tasks start when called, so both are already suspended at the event.
    EXPECT_EQ(woken, 0);
    event.fire();
    EXPECT_TRUE(waitUntil([&] { return woken == 2; }));
}
