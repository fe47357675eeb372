/*
 * Pins down how a value stream delivers: a subscriber gets the current value, if there is one, and
 * then later additions until its subscription is cancelled. No event loop is run here, so the
 * expectations rely on delivery during the call itself.
 */
#include "core/async/value_stream.h"

#include <gtest/gtest.h>

#include <vector>

using orvo::ValueStream;

TEST(ValueStream, NewSubscriberGetsCurrentValueThenChanges)
{
    ValueStream<int> stream(1);
    std::vector<int> seen;
    auto subscription = stream.subscribe([&](int v) { seen.push_back(v); });
    stream.add(2);
    stream.add(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stream.value(), 3);
}

TEST(ValueStream, WithoutValueDeliversOnlyLaterValues)
{
    ValueStream<int> stream;
    std::vector<int> seen;
    auto subscription = stream.subscribe([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    stream.add(7);
    EXPECT_EQ(seen, (std::vector<int>{7}));
}

TEST(ValueStream, UnsubscribeStopsDelivery)
{
    ValueStream<int> stream(0);
    std::vector<int> seen;
    auto subscription = stream.subscribe([&](int v) { seen.push_back(v); });
    subscription.cancel();
    stream.add(1);
    EXPECT_EQ(seen, (std::vector<int>{0}));
    EXPECT_EQ(stream.subscriberCount(), 0u);
}

TEST(ValueStream, ListenerMayCancelAnotherDuringDelivery)
{
    ValueStream<int> stream(0);
    // Still empty when the first listener captures it. The initial 0 does not trigger the cancel,
    // so it is assigned before add(1) makes that listener use it.
    orvo::Subscription second;
    int secondCalls = 0;
    auto first = stream.subscribe([&](int v) {
        if (v == 1)
            second.cancel();
    });
    second = stream.subscribe([&](int) { ++secondCalls; });
    stream.add(1);
    EXPECT_EQ(secondCalls, 1); // only the current value at subscription
}

TEST(ValueStream, SubscriptionMayOutliveStream)
{
    orvo::Subscription subscription;
    {
        ValueStream<int> stream(0);
        subscription = stream.subscribe([](int) {});
    }
    // The stream is already destroyed here, so cancelling must not reach into it.
    subscription.cancel();
    SUCCEED();
}
