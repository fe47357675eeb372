/*
 * Checks how the offline flag follows the network monitor: online until the first check answers,
 * then offline whenever the reported kinds include none. A scripted monitor takes the real one's
 * place in the provider container. A test calls start() to listen, fires the first check and may
 * then push changes, while seen collects what the listener was told.
 */
#include "core/async/run_task.h"
#include "core/async/value_stream.h"
#include "core/graph/graph.h"
#include "core/network/network_status_notifier.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

// Answers the first check when the test says so, then reports changes.
class ScriptedMonitor : public NetworkStatusMonitor {
public:
    QCoro::Task<ConnectionKinds> checkConnectivity() override
    {
        // initial is read after this wait, so a test can set it until it fires the event.
        co_await firstCheck;
        co_return initial;
    }
    Subscription onConnectivityChanged(Listener listener) override
    {
        return changes.subscribe(std::move(listener));
    }

    ConnectionKinds initial{ConnectionKind::wifi};
    AsyncEvent firstCheck;
    ValueStream<ConnectionKinds> changes;
};

class NetworkStatusTest : public ::testing::Test {
protected:
    // The container receives the same monitor object that the tests hold, which lets them steer
    // what the provider sees.
    NetworkStatusTest()
        : monitor(std::make_shared<ScriptedMonitor>()),
          container({graph::overrideWithValue<std::shared_ptr<NetworkStatusMonitor>>(
              networkStatusMonitorProvider, monitor)})
    {
    }

    void start()
    {
        subscription = container.listen(networkStatusProvider,
                                        [this](bool offline) { seen.push_back(offline); });
    }

    std::shared_ptr<ScriptedMonitor> monitor;
    graph::ProviderContainer container;
    std::vector<bool> seen;
    // Declared last and so destroyed first, while seen and the container still exist.
    Subscription subscription;
};

TEST_F(NetworkStatusTest, StartsOnlineAndTurnsOfflineOnceTheFirstCheckAnswersNone)
{
    monitor->initial = {ConnectionKind::none};
    start();
    EXPECT_FALSE(container.read(networkStatusProvider));
    monitor->firstCheck.fire();
    EXPECT_TRUE(waitUntil([&] { return container.read(networkStatusProvider); }));
    EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST_F(NetworkStatusTest, NotifiesOnlyWhenTheStateChanges)
{
    start();
    monitor->firstCheck.fire();
    // Makes sure the notifier is listening before the events are added.
    ASSERT_TRUE(waitUntil([&] { return monitor->changes.subscriberCount() == 1; }));
    const std::vector<ConnectionKinds> events = {
        {ConnectionKind::none},
        {ConnectionKind::none},
        {ConnectionKind::wifi, ConnectionKind::none}, // "none" anywhere means offline
        {ConnectionKind::wifi, ConnectionKind::ethernet},
        {ConnectionKind::mobile},
        {ConnectionKind::none},
    };
    for (const auto &kinds : events)
        monitor->changes.add(kinds);
    // Six events give three notifications: the first none turns offline, the next two change
    // nothing, wifi with ethernet turns online, mobile changes nothing, and the last none turns
    // offline.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

} // namespace
