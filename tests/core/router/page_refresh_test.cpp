#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/router/app_router.h"
#include "core/router/app_router_provider.h"
#include "core/router/app_routes.h"
#include "core/router/page_refresh.h"

#include <QObject>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace orvo;
using namespace orvo::graph;

namespace {

// A page whose value is read again on demand; each build waits until the
// test lets it answer (or fail).
class PageRefreshTest : public ::testing::Test {
protected:
    struct Source {
        int builds = 0;
        bool open = true;
        bool fails = false;
        AsyncEvent opened;
    };
    std::shared_ptr<Source> source_ = std::make_shared<Source>();
    FutureProvider<int> value_{[source = source_](Ref) -> QCoro::Task<int> {
        const auto shared = source;
        const int build = ++shared->builds;
        while (!shared->open)
            co_await shared->opened;
        if (shared->fails)
            throw std::runtime_error("offline");
        co_return build;
    }};
    ProviderContainer container_{{overrideWithValue(
        appRouterProvider, std::make_shared<AppRouter>(appRoutes(), "/home", true))}};
    QObject page_;
    PageRefresh *refresh_ = new PageRefresh(&page_, container_);

    void hold() { source_->open = false; }
    void answer(bool failing = false)
    {
        source_->fails = failing;
        source_->open = true;
        source_->opened.fire();
    }
};

TEST_F(PageRefreshTest, RunsUntilTheNewValueIsThereEvenWhenItFails)
{
    ASSERT_EQ(runTask(container_.readFuture(value_)), 1);
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing" : "answering");
        hold();
        refresh_->start(value_);
        EXPECT_TRUE(refresh_->running());
        answer(failing);
        EXPECT_TRUE(waitUntil([&] { return !refresh_->running(); }));
        EXPECT_EQ(container_.read(value_).hasError(), failing);
    }
    EXPECT_EQ(source_->builds, 3);
}

TEST_F(PageRefreshTest, ASecondPullWhileRunningReadsOnce)
{
    ASSERT_EQ(runTask(container_.readFuture(value_)), 1);
    QSignalSpy changes(refresh_, &PageRefresh::runningChanged);
    hold();
    refresh_->start(value_);
    refresh_->start(value_);
    answer();
    ASSERT_TRUE(waitUntil([&] { return !refresh_->running(); }));
    EXPECT_EQ(source_->builds, 2);
    EXPECT_EQ(changes.count(), 2);
}

// Another search replaced the refreshed one: the flag drops at once, and the
// old refresh's end does not end the newer one.
TEST_F(PageRefreshTest, AStoppedRefreshLeavesTheNextOneRunning)
{
    ASSERT_EQ(runTask(container_.readFuture(value_)), 1);
    hold();
    refresh_->start(value_);
    refresh_->stop();
    EXPECT_FALSE(refresh_->running());
    refresh_->start(value_);
    ASSERT_TRUE(refresh_->running());
    // The first refresh wakes up to the second build, as the second does.
    answer();
    ASSERT_TRUE(waitUntil([&] { return !refresh_->running(); }));
    EXPECT_EQ(container_.read(value_).value(), source_->builds);
}

// The page goes while its refresh waits: nothing of it is touched when the
// value arrives.
TEST_F(PageRefreshTest, ThePageClosedDuringTheAwait)
{
    ASSERT_EQ(runTask(container_.readFuture(value_)), 1);
    auto page = std::make_unique<QObject>();
    QPointer<PageRefresh> refresh = new PageRefresh(page.get(), container_);
    hold();
    refresh->start(value_);
    page.reset();
    EXPECT_TRUE(refresh.isNull());
    answer();
    EXPECT_TRUE(waitUntil([&] { return container_.read(value_).hasValue(); }));
}

} // namespace
