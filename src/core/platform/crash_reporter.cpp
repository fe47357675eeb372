/*
 * Writes a JSON report to disk when the program dies of an uncaught exception or a fatal Qt
 * message, and uploads stored reports at the next start. init() installs the two process-wide
 * hooks, which reach the reporter through activeReporter, and then starts the upload of what is
 * already in the directory. Recording does no network work, so a report waits on disk until the
 * endpoint accepts it.
 */
#include "core/platform/crash_reporter.h"

#include "core/utils/ordered_json.h"
#include "core/utils/token_redaction.h"

#include <QCoro/QCoroNetworkReply>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSysInfo>
#include <QUuid>

#include <chrono>
#include <cstdlib>

namespace orvo {

namespace {

// The process-wide hooks can reach only one reporter: the one that installed them.
CrashReporter *activeReporter = nullptr;

// Rethrowing is the way to look inside an exception_ptr. A null one, as when std::terminate is
// called directly, falls through to the last text.
QString describe(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QStringLiteral("Uncaught exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Uncaught exception of unknown type");
    }
    return QStringLiteral("Terminated without an exception");
}

// Holds what it uses itself, so that it may outlive the reporter.
QCoro::Task<> sendReports(std::shared_ptr<QNetworkAccessManager> network, QUrl endpoint,
                          QStringList paths, std::chrono::milliseconds timeout)
{
    // Reports go one at a time, and the first that fails ends the upload, leaving it and the rest
    // on disk. A file that cannot be opened is only skipped.
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QNetworkRequest request(endpoint);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(network->post(request, file.readAll()));
        const bool finished = co_await qCoro(reply.get()).waitForFinished(timeout);
        if (!finished)
            reply->abort();
        // Without an HTTP answer the attribute is empty and the status becomes 0, which counts as
        // a failure.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Kept for the next run unless the endpoint took it.
        if (!finished || reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
            co_return;
        // Closed first because Windows refuses to delete an open file.
        file.close();
        QFile::remove(path);
    }
}

} // namespace

CrashReporter::CrashReporter(QString reportDirectory, std::chrono::milliseconds uploadTimeout)
    : reportDirectory_(std::move(reportDirectory)), uploadTimeout_(uploadTimeout),
      network_(std::make_shared<QNetworkAccessManager>())
{
}

CrashReporter::~CrashReporter()
{
    // Only the reporter that the hooks point to may put the previous handlers back; one that was
    // never enabled has none to restore.
    if (activeReporter != this)
        return;
    activeReporter = nullptr;
    std::set_terminate(previousTerminate_);
    qInstallMessageHandler(previousMessageHandler_);
}

QCoro::Task<> CrashReporter::init(std::function<void(CrashReportOptions &)> configure)
{
    configure(options_);
    // Asked after configure() has filled the options; when disabled, no directory is made and no
    // hook installed.
    if (!enabled())
        co_return;
    QDir().mkpath(reportDirectory_);
    activeReporter = this;
    previousTerminate_ = std::set_terminate([] {
        if (activeReporter)
            activeReporter->recordCrash(describe(std::current_exception()));
        // A terminate handler must not return. The previous one is not called, only restored by
        // the destructor.
        std::abort();
    });
    previousMessageHandler_ = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            // Recorded before the message is passed on, since Qt ends the program once a fatal
            // message has been handled.
            if (type == QtFatalMsg && activeReporter)
                activeReporter->recordCrash(message);
            if (activeReporter && activeReporter->previousMessageHandler_)
                activeReporter->previousMessageHandler_(type, context, message);
            else
                qt_message_output(type, context, message);
        });
    // Not awaited: the task starts at once and carries on by itself, so init() does not wait for
    // the uploads.
    sendReports(network_, QUrl(options_.dsn), pendingReports(), uploadTimeout_);
}

void CrashReporter::recordCrash(const QString &message)
{
    if (!enabled())
        return;
    const auto report = OrderedJson::object({
        {"message", redactToken(message)},
        {"timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {"release", QStringLiteral(ORVO_VERSION)},
        {"os", QSysInfo::prettyProductName()},
    });
    // QSaveFile writes to a temporary file until commit(), so dying halfway leaves no partial
    // .json for the next run to send. The random name keeps reports from overwriting each other.
    QSaveFile file(QDir(reportDirectory_)
                       .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".json"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(report.toJson());
        file.commit();
    }
}

QStringList CrashReporter::pendingReports() const
{
    const QDir directory(reportDirectory_);
    QStringList paths;
    // Sorted by name, which is random, so the order says nothing about age.
    for (const QString &name :
         directory.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        paths.append(directory.filePath(name));
    return paths;
}

} // namespace orvo
