/*
 * Follows crash reports from recording to upload. Each CrashReporter object plays one run of the
 * application, and the shared reports directory is what carries a report from one run to the next.
 * A run records a crash after init(), a later run's init() starts the upload, and the report
 * leaves the directory once an endpoint answers with a 2xx status. Local servers play endpoints
 * that accept, refuse or never answer.
 */
#include "core/platform/crash_reporter.h"

#include "core/async/run_task.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::CrashReporter;
using orvo::CrashReportOptions;
using orvo::runTask;
using orvo::waitUntil;

namespace {

// Builds the callback that init() uses to fill in the options. The address is captured by value,
// so the callback does not depend on the caller's string.
auto endpointOf(QString dsn)
{
    return [dsn](CrashReportOptions &options) { options.dsn = dsn; };
}

} // namespace

TEST(CrashReporter, WithoutAnEndpointNothingIsRecordedOrSent)
{
    QTemporaryDir dir;
    CrashReporter reporter(dir.filePath("reports"));
    // An empty address leaves the reporter disabled, and recordCrash() below then writes nothing.
    runTask(reporter.init(endpointOf({})), std::chrono::milliseconds(100));
    EXPECT_FALSE(reporter.enabled());
    reporter.recordCrash("boom");
    EXPECT_TRUE(reporter.pendingReports().isEmpty());
}

TEST(CrashReporter, ReportsOfAnEarlierRunAreSentAndRemoved)
{
    QTemporaryDir dir;
    QHttpServer server;
    QList<QJsonObject> received;
    server.route("/report", QHttpServerRequest::Method::Post,
                 [&](const QHttpServerRequest &request) {
                     received.append(QJsonDocument::fromJson(request.body()).object());
                     return QHttpServerResponse(QHttpServerResponse::StatusCode::Ok);
                 });
    // Port 0 lets the system choose a free port, which is why the endpoint is put together
    // afterwards.
    const auto port = server.listen(QHostAddress::LocalHost, 0);
    ASSERT_GT(port, 0);
    const QString endpoint = QStringLiteral("http://127.0.0.1:%1/report").arg(port);
    {
        CrashReporter earlierRun(dir.filePath("reports"));
        // At this point the directory is empty, so init() has nothing to send. The crash recorded
        // next stays on disk for a later run, although this endpoint would accept it.
        runTask(earlierRun.init(endpointOf(endpoint)));
        earlierRun.recordCrash("Uncaught exception: stream http://h/s?token=SECRET failed");
        ASSERT_EQ(earlierRun.pendingReports().size(), 1);
    }
    {
        // An endpoint that never answers holds nothing up, and the report waits.
        QTcpServer silent;
        // The system completes connections to a listening socket by itself, so the upload can
        // connect and then waits for an answer that never comes.
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
        CrashReporter stalledRun(dir.filePath("reports"));
        // The 100 ms limit is the check that init() returns without waiting for the endpoint.
        runTask(stalledRun.init(endpointOf(
                    QStringLiteral("http://127.0.0.1:%1/report").arg(silent.serverPort()))),
                std::chrono::milliseconds(100));
        EXPECT_EQ(stalledRun.pendingReports().size(), 1);
    }
    EXPECT_TRUE(received.isEmpty());

    CrashReporter reporter(dir.filePath("reports"));
    runTask(reporter.init(endpointOf(endpoint)),
            std::chrono::milliseconds(100)); // does not wait for the upload
    // The upload goes on after init() has returned, so the event loop has to run until the report
    // is removed.
    ASSERT_TRUE(waitUntil([&] { return reporter.pendingReports().isEmpty(); }));
    ASSERT_EQ(received.size(), 1);
    // The token's value is cut out of the message while the text around it stays: "?token=SECRET
    // failed" arrives as "?token= failed".
    EXPECT_EQ(received.first().value("message").toString(),
              "Uncaught exception: stream http://h/s?token= failed");
    EXPECT_EQ(received.first().value("release").toString(), ORVO_VERSION);
}

TEST(CrashReporter, ReportIsKeptWhenTheUploadTimesOutOrIsRefused)
{
    QTemporaryDir dir;
    {
        CrashReporter earlierRun(dir.filePath("reports"));
        // No upload is due in this run, because nothing has been recorded yet. The address is
        // needed just to enable the reporter, so that the crash below is written.
        runTask(earlierRun.init(endpointOf("http://127.0.0.1:1/report")),
                std::chrono::milliseconds(100));
        earlierRun.recordCrash("boom");
    }
    // Accepts the upload and never answers; the attempt is over once the
    // reporter gives up on the connection.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // Null until a connection arrives, and null again if the socket is deleted, so the wait below
    // tests it before asking for its state.
    QPointer<QTcpSocket> upload;
    QObject::connect(&silent, &QTcpServer::newConnection,
                     [&] { upload = silent.nextPendingConnection(); });
    // The short upload timeout keeps the wait for the reporter to give up brief.
    CrashReporter timedOut(dir.filePath("reports"), std::chrono::milliseconds(50));
    runTask(timedOut.init(
                endpointOf(QStringLiteral("http://127.0.0.1:%1/report").arg(silent.serverPort()))),
            std::chrono::milliseconds(100));
    // The test's server never closes the connection, so the unconnected state shows that the
    // reporter ended the attempt.
    ASSERT_TRUE(
        waitUntil([&] { return upload && upload->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(timedOut.pendingReports().size(), 1);

    QHttpServer refusing;
    // Counts uploads on both routes: one from the refused run and one from the accepted run make
    // the 2 expected at the end.
    int attempts = 0;
    refusing.route("/report", QHttpServerRequest::Method::Post, [&](const QHttpServerRequest &) {
        ++attempts;
        return QHttpServerResponse(QHttpServerResponse::StatusCode::Accepted);
    });
    refusing.route("/full", QHttpServerRequest::Method::Post, [&](const QHttpServerRequest &) {
        ++attempts;
        return QHttpServerResponse(QHttpServerResponse::StatusCode::ServiceUnavailable);
    });
    const auto port = refusing.listen(QHostAddress::LocalHost, 0);
    CrashReporter refused(dir.filePath("reports"));
    runTask(refused.init(endpointOf(QStringLiteral("http://127.0.0.1:%1/full").arg(port))));
    ASSERT_TRUE(waitUntil([&] { return attempts == 1; }));
    EXPECT_EQ(refused.pendingReports().size(), 1);

    // Any 2xx is an acceptance.
    CrashReporter accepted(dir.filePath("reports"));
    // The report recorded at the start is still there after a timeout and a 503. The 202 answer
    // finally removes it.
    runTask(accepted.init(endpointOf(QStringLiteral("http://127.0.0.1:%1/report").arg(port))));
    ASSERT_TRUE(waitUntil([&] { return accepted.pendingReports().isEmpty(); }));
    EXPECT_EQ(attempts, 2);
}
