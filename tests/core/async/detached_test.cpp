/*
 * Starts a coroutine that nobody awaits and lets it fail, then reads the captured log: the failure
 * must appear as a single line with the task's tag and place but without the token.
 */
#include "core/async/async.h"
#include "core/async/detached.h"
#include "core/async/run_task.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo;

namespace {

QCoro::Task<> failLater(bool *finished, const char *reason)
{
    co_await delay(std::chrono::milliseconds(1));
    *finished = true;
    throw std::runtime_error(reason);
}

TEST(RunDetached, AFailureIsLoggedUnderTheTasksCategoryWithItsPlaceAndWithoutTheToken)
{
    LogCapture log;
    bool finished = false;
    runDetached(failLater(&finished, "GET http://h/stream?token=secret failed"),
                QStringLiteral("Player"), QStringLiteral("seek"));
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    // The flag is set before the throw, so the log line may still be on its way.
    QTest::qWait(5);
    const QStringList lines = log.linesIn("orvo.tasks");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("[Player] seek ERROR: "));
    EXPECT_FALSE(lines.first().contains("secret"));
}

} // namespace
