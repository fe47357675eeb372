/*
 * Starts the server as a child process and learns its address from the line it prints. The
 * constructor blocks until that line arrives, output ends or 10 seconds pass, so origin() is final
 * once it returns.
 */
#include "support/standin_launcher.h"

#include <QDeadlineTimer>

#ifndef ORVO_STANDIN_BINARY
#define ORVO_STANDIN_BINARY "orvo-standin"
#endif

namespace orvo::testing {

StandinLauncher::StandinLauncher()
{
    // Errors go to the test's own error output, which leaves standard output for the address line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(ORVO_STANDIN_BINARY),
                   {QStringLiteral("--port"), QStringLiteral("0")});
    const QString prefix = QStringLiteral("orvo-standin listening on ");
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (!process_.canReadLine() && !process_.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith(prefix)) {
                // What follows the prefix is the origin; other lines are skipped.
                origin_ = line.mid(prefix.size());
                return;
            }
        }
    }
}

StandinLauncher::~StandinLauncher()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    // Collects the process after kill(); if it has already ended, this returns at once.
    process_.waitForFinished(5000);
}

} // namespace orvo::testing
