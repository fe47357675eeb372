#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <exception>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvo {

// Resumes after the given time on the event loop.
inline QCoro::Task<> delay(std::chrono::milliseconds duration)
{
    return QCoro::sleepFor(duration);
}

namespace detail {
template <typename R>
using WorkerResult = std::variant<std::conditional_t<std::is_void_v<R>, std::monostate, R>,
                                  std::exception_ptr>;
} // namespace detail

// Runs fn on a thread of pool and resumes on the caller's thread with its
// result; an exception thrown by fn is rethrown to the awaiting caller.
template <typename F, typename R = std::invoke_result_t<F>>
QCoro::Task<R> runOn(QThreadPool *pool, F fn)
{
    auto future = QtConcurrent::run(pool, [fn = std::move(fn)]() mutable -> detail::WorkerResult<R> {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                return std::monostate{};
            } else {
                return fn();
            }
        } catch (...) {
            return std::current_exception();
        }
    });
    auto result = co_await future;
    if (auto *error = std::get_if<std::exception_ptr>(&result))
        std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(std::get<0>(result));
}

// Runs fn on the global thread pool.
template <typename F, typename R = std::invoke_result_t<F>>
QCoro::Task<R> runOnWorker(F fn)
{
    return runOn(QThreadPool::globalInstance(), std::move(fn));
}

// One dedicated background thread: work submitted to it runs one item at a
// time, in submission order, always on the same thread.
class SerialWorker {
public:
    SerialWorker()
    {
        pool_.setMaxThreadCount(1);
        pool_.setExpiryTimeout(-1);
    }

    template <typename F, typename R = std::invoke_result_t<F>>
    QCoro::Task<R> run(F fn)
    {
        return runOn(&pool_, std::move(fn));
    }

    void waitForDone() { pool_.waitForDone(); }

private:
    QThreadPool pool_;
};

} // namespace orvo
