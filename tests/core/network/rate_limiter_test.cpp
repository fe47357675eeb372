#include "core/async/run_task.h"
#include "core/network/rate_limiter.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace orvo;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Time that moves only when the limiter sleeps or an action "works": every
// wait is recorded and resumes from the event loop at once.
class FakeTime {
public:
    steady_clock::time_point now() const { return now_; }
    void advance(milliseconds by) { now_ += by; }

    RateLimiter limiter(milliseconds interval)
    {
        return RateLimiter(
            interval, [this] { return now(); },
            [this](milliseconds duration) -> QCoro::Task<> {
                sleeps_.push_back(duration);
                advance(duration);
                return QCoro::sleepFor(0ms);
            });
    }
    const std::vector<milliseconds> &sleeps() const { return sleeps_; }
    milliseconds sinceStart(steady_clock::time_point at) const
    {
        return duration_cast<milliseconds>(at - steady_clock::time_point{});
    }

private:
    steady_clock::time_point now_{};
    std::vector<milliseconds> sleeps_;
};

struct Span {
    milliseconds start;
    milliseconds end;
};

// One request that takes `work` of fake time, records when it ran and
// whether another one was running meanwhile, and fails when asked to.
QCoro::Task<int> request(FakeTime &time, std::vector<Span> &spans, int &inFlight, int &overlaps,
                         milliseconds work, int value, bool fail)
{
    if (++inFlight > 1)
        ++overlaps;
    const auto start = time.sinceStart(time.now());
    co_await QCoro::sleepFor(1ms);
    time.advance(work);
    spans.push_back({start, time.sinceStart(time.now())});
    --inFlight;
    if (fail)
        throw std::runtime_error("relay down");
    co_return value;
}

QCoro::Task<std::vector<int>> collect(std::vector<QCoro::Task<int>> tasks)
{
    std::vector<int> out;
    for (auto &task : tasks) {
        try {
            out.push_back(co_await std::move(task));
        } catch (const std::runtime_error &) {
            out.push_back(-1);
        }
    }
    co_return out;
}

} // namespace

TEST(RateLimiter, RunsOneAtATimeWithThePauseMeasuredFromTheEndOfThePrevious)
{
    FakeTime time;
    RateLimiter limiter = time.limiter(500ms);
    std::vector<Span> spans;
    int inFlight = 0;
    int overlaps = 0;
    std::vector<QCoro::Task<int>> tasks;
    const bool failures[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        tasks.push_back(limiter.execute<int>(
            [&, i] { return request(time, spans, inFlight, overlaps, 200ms, i, failures[i]); }));
    }
    // Nothing runs inside execute().
    EXPECT_TRUE(spans.empty());
    EXPECT_EQ(inFlight, 0);

    // The failure reaches only its own caller; the next request still runs.
    EXPECT_EQ(runTask(collect(std::move(tasks))), (std::vector<int>{0, -1, 2}));
    EXPECT_EQ(overlaps, 0);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].start, 0ms);
    // The pause holds after the failed second request as after the first.
    EXPECT_EQ(spans[1].start, spans[0].end + 500ms);
    EXPECT_EQ(spans[2].start, spans[1].end + 500ms);
    EXPECT_EQ(time.sleeps(), (std::vector<milliseconds>{0ms, 500ms, 500ms}));
}

TEST(RateLimiter, StartsAtOnceWhenThePauseHasAlreadyPassed)
{
    FakeTime time;
    RateLimiter limiter = time.limiter(100ms);
    std::vector<Span> spans;
    int inFlight = 0;
    int overlaps = 0;
    const auto once = [&] {
        return runTask(limiter.execute<int>(
            [&] { return request(time, spans, inFlight, overlaps, 50ms, 7, false); }));
    };
    EXPECT_EQ(once(), 7);
    time.advance(2s);
    EXPECT_EQ(once(), 7);
    time.advance(60ms);
    EXPECT_EQ(once(), 7);
    // Only the third had to wait: 40 ms were left of its 100 ms pause.
    EXPECT_EQ(time.sleeps(), (std::vector<milliseconds>{0ms, 0ms, 40ms}));
}

TEST(RateLimiter, QueuedActionsRunAfterTheLimiterIsGone)
{
    FakeTime time;
    std::vector<Span> spans;
    int inFlight = 0;
    int overlaps = 0;
    QCoro::Task<int> pending = [&] {
        RateLimiter limiter = time.limiter(500ms);
        return limiter.execute<int>(
            [&] { return request(time, spans, inFlight, overlaps, 10ms, 3, false); });
    }();
    EXPECT_EQ(runTask(std::move(pending)), 3);
}

TEST(RateLimiter, ActionThatThrowsBeforeItsFirstAwaitFailsOnlyItsCaller)
{
    FakeTime time;
    RateLimiter limiter = time.limiter(0ms);
    auto bad =
        limiter.execute<int>([]() -> QCoro::Task<int> { throw std::runtime_error("at once"); });
    auto good = limiter.execute<int>([]() -> QCoro::Task<int> { co_return 5; });
    EXPECT_THROW(runTask(std::move(bad)), std::runtime_error);
    EXPECT_EQ(runTask(std::move(good)), 5);
}
