/*
 * Exercises the provider graph from the outside: a provider describes how to build a value, and a
 * container holds the built values, so each test makes its own container. Build functions reach
 * other providers through Ref, where watch records a dependency and read does not; setState or
 * invalidate then puts dependents out of date. Counters captured by the build functions show how
 * often they ran. Synchronous tests check right after the call, disposal tests drain the event
 * loop first, and future tests drive it with runTask.
 */
#include "core/async/async.h"
#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/graph/graph_view_model.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace orvo;
using namespace orvo::graph;

namespace {

// Lets queued work (deferred disposal, coroutine resumptions) run.
void drainEvents()
{
    // Work done in one pass may queue more work, which a single pass could leave behind.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A tiny graph of counters: source -> middle -> top.
struct Chain {
    int middleBuilds = 0;
    int topBuilds = 0;
    // The builders of middle and top capture this, so a Chain must stay where it was created and
    // outlive the container that runs them. The tests declare the chain before the container for
    // that reason.
    StateProvider<int> source{[](Ref &) { return 1; }, {.name = "source"}};
    Provider<int> middle{[this](Ref &ref) {
                             ++middleBuilds;
                             return ref.watch(source) * 10;
                         },
                         {.name = "middle"}};
    Provider<int> top{[this](Ref &ref) {
                          ++topBuilds;
                          return ref.watch(middle) + 1;
                      },
                      {.name = "top"}};
};

} // namespace

TEST(ProviderGraph, CreatesLazilyAndCachesTheValue)
{
    int builds = 0;
    Provider<int> answer([&](Ref &) { return ++builds, 42; });
    ProviderContainer container;
    // Asking whether a provider exists must not create it, which the build count of 0 confirms.
    EXPECT_FALSE(container.exists(answer));
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(container.exists(answer));
}

TEST(ProviderGraph, ChangeRebuildsWatchersOnceAcrossThreeLevels)
{
    Chain chain;
    ProviderContainer container;
    std::vector<int> seen;
    auto subscription = container.listen(chain.top, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(container.read(chain.top), 11);

    container.readNotifier(chain.source)->setState(2);
    // With source at 2, middle is 20 and top is 21. The initial 11 is absent because listen
    // reports changes only, and 21 has arrived before any further read.
    EXPECT_EQ(seen, (std::vector<int>{21}));
    EXPECT_EQ(container.read(chain.top), 21);
    EXPECT_EQ(container.read(chain.top), 21);
    // One build for the initial value and one for the change; the repeated reads come from the
    // cache.
    EXPECT_EQ(chain.middleBuilds, 2);
    EXPECT_EQ(chain.topBuilds, 2);
}

TEST(ProviderGraph, DiamondDependencyRebuildsTheJoinOnce)
{
    StateProvider<int> source([](Ref &) { return 1; });
    Provider<int> left([&](Ref &ref) { return ref.watch(source) + 1; });
    Provider<int> right([&](Ref &ref) { return ref.watch(source) + 2; });
    int joins = 0;
    // The source reaches this provider by two paths. Setting it to 5 gives 6 on the left and 7 on
    // the right, so 13. A rebuild for each path would make joins 3 and could expose a half-updated
    // sum such as 6 + 3.
    Provider<int> join([&](Ref &ref) {
        ++joins;
        return ref.watch(left) + ref.watch(right);
    });
    ProviderContainer container;
    int notifications = 0;
    auto subscription = container.listen(join, [&](int) { ++notifications; });
    container.readNotifier(source)->setState(5);
    EXPECT_EQ(container.read(join), 13);
    EXPECT_EQ(joins, 2);
    EXPECT_EQ(notifications, 1);
}

TEST(ProviderGraph, InvalidateRecomputesLazilyWithoutListeners)
{
    Chain chain;
    ProviderContainer container;
    EXPECT_EQ(container.read(chain.top), 11);
    // Puts middle out of date and, through it, top. The next read rebuilds both, even though
    // middle yields the same 10 again.
    container.invalidate(chain.middle);
    EXPECT_EQ(chain.topBuilds, 1); // nobody listens: nothing is rebuilt yet
    EXPECT_EQ(container.read(chain.top), 11);
    EXPECT_EQ(chain.middleBuilds, 2);
    EXPECT_EQ(chain.topBuilds, 2);
}

TEST(ProviderGraph, ReadDoesNotSubscribe)
{
    StateProvider<int> source([](Ref &) { return 1; });
    int builds = 0;
    Provider<int> reader([&](Ref &ref) {
        ++builds;
        // Taken without recording a dependency, so the change to 2 leaves the cached 1 in place
        // and this builder does not run again.
        return ref.read(source);
    });
    ProviderContainer container;
    EXPECT_EQ(container.read(reader), 1);
    container.readNotifier(source)->setState(2);
    EXPECT_EQ(container.read(reader), 1);
    EXPECT_EQ(builds, 1);
}

TEST(ProviderGraph, FamilyKeepsOneInstancePerArgumentComparedByValue)
{
    int builds = 0;
    Family<Provider<QString>, QString> greeting([&](Ref &, const QString &name) {
        ++builds;
        return QStringLiteral("hello ") + name;
    });
    ProviderContainer container;
    EXPECT_EQ(container.read(greeting(QStringLiteral("ada"))), QStringLiteral("hello ada"));
    // A different QString object with the same text is the same instance.
    const QString sameName = QStringLiteral("a") + QStringLiteral("da");
    EXPECT_EQ(container.read(greeting(sameName)), QStringLiteral("hello ada"));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(container.read(greeting(QStringLiteral("bob"))), QStringLiteral("hello bob"));
    EXPECT_EQ(builds, 2);
}

TEST(ProviderGraph, AutoDisposeDropsStateWithLastListenerAndRecomputes)
{
    int builds = 0;
    int disposals = 0;
    StateNotifierProvider<StateController<int>> counter(
        [&](Ref &ref) {
            ++builds;
            ref.onDispose([&] { ++disposals; });
            return std::make_shared<StateController<int>>(0);
        },
        {.name = "counter", .autoDispose = true});
    ProviderContainer container;
    {
        // This subscription is what keeps the counter and its 7 alive. Leaving the block drops it,
        // and the disposal is then carried out by the event loop, which is why the test drains
        // before looking.
        auto subscription = container.listen(counter, [](int) {});
        container.readNotifier(counter)->setState(7);
        EXPECT_EQ(container.read(counter), 7);
        drainEvents();
        EXPECT_TRUE(container.exists(counter)); // still listened to
    }
    drainEvents();
    EXPECT_FALSE(container.exists(counter));
    EXPECT_EQ(disposals, 1);

    auto again = container.listen(counter, [](int) {});
    EXPECT_EQ(container.read(counter), 0); // fresh state
    EXPECT_EQ(builds, 2);
}

TEST(ProviderGraph, AutoDisposeDependencyLivesWhileWatched)
{
    int builds = 0;
    Provider<int> leaf([&](Ref &) { return ++builds; }, {.autoDispose = true});
    StateProvider<bool> useLeaf([](Ref &) { return true; });
    // Dependencies are those of the latest build. Once useLeaf is false this builder no longer
    // reaches the watch of leaf, so leaf loses its last watcher and is disposed of.
    Provider<int> parent([&](Ref &ref) { return ref.watch(useLeaf) ? ref.watch(leaf) : -1; });
    ProviderContainer container;
    auto subscription = container.listen(parent, [](int) {});
    drainEvents();
    EXPECT_TRUE(container.exists(leaf));
    container.readNotifier(useLeaf)->setState(false);
    drainEvents();
    EXPECT_FALSE(container.exists(leaf));
    EXPECT_EQ(builds, 1);
}

TEST(ProviderGraph, OverrideReplacesTheBodyAndFamilyOverrideKeepsArguments)
{
    Provider<int> value([](Ref &) -> int { throw std::logic_error("must be overridden"); });
    Family<Provider<int>, int> doubled([](Ref &, const int &n) { return n * 2; });
    ProviderContainer plain;
    // Without an override the original builder runs, and its exception reaches the reader.
    EXPECT_THROW(plain.read(value), std::logic_error);

    // Overrides belong to this container alone. The family override still receives the argument,
    // so 4 gives 12 instead of 8.
    ProviderContainer container({overrideWithValue(value, 5),
                                 overrideWith(doubled, [](Ref &, const int &n) { return n * 3; })});
    EXPECT_EQ(container.read(value), 5);
    EXPECT_EQ(container.read(doubled(4)), 12);
}

TEST(ProviderGraph, OnDisposeRunsOnInvalidationAndOnDisposal)
{
    // Declared outside the block because the container's destructor still appends to it.
    std::vector<QString> events;
    Provider<int> tracked([&](Ref &ref) {
        events.push_back(QStringLiteral("build"));
        // The callback belongs to one build. Invalidating runs the one from the first build, the
        // next read builds and registers again, and destroying the container runs the second.
        ref.onDispose([&] { events.push_back(QStringLiteral("dispose")); });
        return 1;
    });
    {
        ProviderContainer container;
        container.read(tracked);
        container.invalidate(tracked);
        container.read(tracked);
    }
    EXPECT_EQ(events, (std::vector<QString>{"build", "dispose", "build", "dispose"}));
}

TEST(ProviderGraph, StreamProviderFollowsTheStream)
{
    ValueStream<int> stream(3);
    // The return type is spelled out because the lambda would otherwise deduce a value instead of
    // a reference to the stream.
    StreamProvider<int> latest([&](Ref &) -> ValueStream<int> & { return stream; });
    ProviderContainer container;
    std::vector<int> seen;
    auto subscription = container.listen(latest, [&](const AsyncValue<int> &v) {
        // A state without a value would show up as -1.
        seen.push_back(v.value().value_or(-1));
    });
    EXPECT_EQ(container.read(latest).value(), 3);
    stream.add(4);
    // The 3 was there when the listener was added, so it is not reported as a change.
    EXPECT_EQ(seen, (std::vector<int>{4}));
}

TEST(ProviderGraph, ListenerMaySetStateDuringNotification)
{
    StateProvider<int> a([](Ref &) { return 0; });
    StateProvider<int> b([](Ref &) { return 0; });
    Provider<int> sum([&](Ref &ref) { return ref.watch(a) + ref.watch(b); });
    ProviderContainer container;
    std::vector<int> sums;
    // Runs while the change of a is being delivered and changes b in turn: a = 1 sets b to 10, so
    // the sum has to settle at 11.
    auto follow = container.listen(a, [&](int v) { container.readNotifier(b)->setState(v * 10); });
    auto watchSum = container.listen(sum, [&](int v) { sums.push_back(v); });
    container.readNotifier(a)->setState(1);
    EXPECT_EQ(container.read(sum), 11);
    // Only the last entry is compared, which leaves open whether an intermediate sum is delivered
    // on the way.
    EXPECT_EQ(sums.back(), 11);
}

// ---- futures ----

TEST(FutureProvider, LoadsThenPublishesData)
{
    // Ref is taken by value because the coroutine goes on after the call that started it has
    // returned, when a reference parameter could dangle.
    FutureProvider<int> slow([](Ref) -> QCoro::Task<int> {
        co_await delay(std::chrono::milliseconds(5));
        co_return 9;
    });
    ProviderContainer container;
    // A read cannot wait for the delay, so it reports loading at once; readFuture is what gives
    // the caller something to await.
    EXPECT_TRUE(container.read(slow).isLoading());
    EXPECT_EQ(runTask(container.readFuture(slow)), 9);
    EXPECT_EQ(container.read(slow).value(), 9);
}

TEST(FutureProvider, ErrorStateThenRecoveryAfterInvalidate)
{
    // Captured by reference and looked at after the delay, so each run uses the value the flag has
    // when it resumes.
    bool fail = true;
    FutureProvider<int> flaky([&](Ref) -> QCoro::Task<int> {
        co_await delay(std::chrono::milliseconds(1));
        if (fail)
            throw std::runtime_error("backend down");
        co_return 1;
    });
    ProviderContainer container;
    // The failure can be seen in two ways: awaiting rethrows the exception with its own type,
    // while read returns a state that carries the error text.
    EXPECT_THROW(runTask(container.readFuture(flaky)), std::runtime_error);
    const auto failed = container.read(flaky);
    ASSERT_TRUE(failed.hasError());
    EXPECT_EQ(failed.errorText(), QStringLiteral("backend down"));

    fail = false;
    // Starts the new attempt. The builder now finds fail to be false, and the error state gives
    // way to data.
    container.invalidate(flaky);
    EXPECT_EQ(runTask(container.readFuture(flaky)), 1);
    EXPECT_TRUE(container.read(flaky).hasValue());
}

TEST(FutureProvider, SupersededResultIsNeverPublished)
{
    StateProvider<int> query([](Ref &) { return 1; });
    FutureProvider<int> search([&](Ref ref) -> QCoro::Task<int> {
        // Kept in a local so that the answer belongs to the query this run started with, even if
        // the query changes during the delay.
        const int q = ref.watch(query);
        // The first query answers last.
        co_await delay(std::chrono::milliseconds(q == 1 ? 60 : 5));
        co_return q * 100;
    });
    ProviderContainer container;
    std::vector<int> published;
    auto subscription = container.listen(search, [&](const AsyncValue<int> &v) {
        if (v.hasValue())
            published.push_back(*v.value());
    });
    // Starts a second run while the first is still waiting: 200 is ready after about 5 ms, the
    // outdated 100 only after about 60 ms.
    container.readNotifier(query)->setState(2);
    EXPECT_EQ(runTask(container.readFuture(search)), 200);
    // Waits past the 60 ms of the first run, so that a late publication of 100 would be caught.
    runTask(delay(std::chrono::milliseconds(100)));
    EXPECT_EQ(published, (std::vector<int>{200}));
    EXPECT_EQ(container.read(search).value(), 200);
}

TEST(FutureProvider, WatchFutureChainsAndRebuildsOnChange)
{
    StateProvider<int> base([](Ref &) { return 2; });
    FutureProvider<int> square([&](Ref ref) -> QCoro::Task<int> {
        const int b = ref.watch(base);
        co_await delay(std::chrono::milliseconds(1));
        co_return b * b;
    });
    FutureProvider<int> plusOne([&](Ref ref) -> QCoro::Task<int> {
        // Records the dependency and awaits the plain value, so this body never handles a loading
        // state. A base of 2 gives 4 + 1 = 5; changing it to 3 rebuilds both levels and gives 9 +
        // 1 = 10.
        co_return co_await ref.watchFuture(square) + 1;
    });
    ProviderContainer container;
    EXPECT_EQ(runTask(container.readFuture(plusOne)), 5);
    container.readNotifier(base)->setState(3);
    EXPECT_EQ(runTask(container.readFuture(plusOne)), 10);
}

TEST(FutureProvider, ReloadKeepsPreviousData)
{
    StateProvider<int> base([](Ref &) { return 1; });
    FutureProvider<int> value([&](Ref ref) -> QCoro::Task<int> {
        const int b = ref.watch(base);
        co_await delay(std::chrono::milliseconds(1));
        co_return b;
    });
    ProviderContainer container;
    EXPECT_EQ(runTask(container.readFuture(value)), 1);
    container.readNotifier(base)->setState(2);
    // The rebuild has begun but not finished. Loading and having a value do not exclude each
    // other: the state still carries the 1 from before.
    const auto reloading = container.read(value);
    EXPECT_TRUE(reloading.isLoading());
    EXPECT_EQ(reloading.value(), 1);
    EXPECT_EQ(runTask(container.readFuture(value)), 2);
}

// ---- notifiers ----

namespace {
class Counter : public StateNotifier<int> {
public:
    Counter() : StateNotifier<int>(0) {}
    void increment() { setState(state() + 1); }
};
} // namespace

TEST(StateNotifierProvider, NotifiesWatchersAndIgnoresChangesAfterUnmount)
{
    StateProvider<int> seed([](Ref &) { return 0; });
    StateNotifierProvider<Counter> counter([&](Ref &ref) {
        // The value itself is ignored. Watching it ties the notifier to seed, so that a change of
        // seed replaces the Counter with a new one that starts at 0.
        ref.watch(seed);
        return std::make_shared<Counter>();
    });
    Provider<QString> label([&](Ref &ref) { return QString::number(ref.watch(counter)); });
    ProviderContainer container;
    // Kept across the rebuild below, so that the replaced notifier can still be called.
    auto first = container.readNotifier(counter);
    first->increment();
    EXPECT_EQ(container.read(label), QStringLiteral("1"));

    container.readNotifier(seed)->setState(1); // rebuilds the counter
    EXPECT_EQ(container.read(counter), 0);
    EXPECT_FALSE(first->mounted());
    // The old notifier stands at 1, but its increment must not reach the graph: label follows the
    // new counter and stays at 0.
    first->increment();
    EXPECT_EQ(container.read(label), QStringLiteral("0"));
}

// ---- view models ----

namespace {
class CounterViewModel : public GraphViewModel {
public:
    CounterViewModel(ProviderContainer &container, const StateProvider<int> &counter)
        : GraphViewModel(container)
    {
        // Called in the constructor body, when values has already been constructed, because the
        // callback also reports the value held at this moment. That is where the leading 1 in the
        // test comes from; container.listen reports changes only.
        watch(counter, [this](int v) { values.push_back(v); });
    }
    std::vector<int> values;
};
} // namespace

TEST(GraphViewModel, FollowsProvidersAndReleasesThemWithItself)
{
    StateProvider<int> counter([](Ref &) { return 1; }, {.autoDispose = true});
    ProviderContainer container;
    {
        CounterViewModel viewModel(container, counter);
        container.readNotifier(counter)->setState(2);
        EXPECT_EQ(viewModel.values, (std::vector<int>{1, 2}));
    }
    // The view model was the only watcher of this autoDispose provider, so its destruction must be
    // enough to release it.
    drainEvents();
    EXPECT_FALSE(container.exists(counter));
}
