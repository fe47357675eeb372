#pragma once

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace orvo {

// What start-up configures before the crash reporter starts.
struct CrashReportOptions {
    QString dsn; // the endpoint reports are posted to; empty: no reports
};

// The crash-report client. A crash (an uncaught exception or a fatal Qt
// message) is written as a small JSON report into the report directory; the
// next run posts the reports it finds to the endpoint in the background and
// deletes each one the endpoint accepted. Without an endpoint nothing is
// recorded or sent.
class CrashReporter {
public:
    // A report whose upload has not finished within uploadTimeout waits for
    // the next run.
    explicit CrashReporter(QString reportDirectory,
                           std::chrono::milliseconds uploadTimeout = std::chrono::seconds(20));
    ~CrashReporter();
    CrashReporter(const CrashReporter &) = delete;
    CrashReporter &operator=(const CrashReporter &) = delete;

    // Returns once crashes are being recorded; sending earlier reports is
    // started, not awaited, so a slow or absent endpoint never holds up the
    // caller.
    QCoro::Task<> init(std::function<void(CrashReportOptions &)> configure);
    bool enabled() const { return !options_.dsn.isEmpty(); }

    // Writes one report with the given message; does nothing while disabled.
    void recordCrash(const QString &message);
    // Reports waiting to be sent.
    QStringList pendingReports() const;

private:
    QString reportDirectory_;
    std::chrono::milliseconds uploadTimeout_;
    CrashReportOptions options_;
    std::shared_ptr<QNetworkAccessManager> network_;
    std::terminate_handler previousTerminate_ = nullptr;
    QtMessageHandler previousMessageHandler_ = nullptr;
};

} // namespace orvo
