#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace orvo {

// The playback subsystem's diagnostic lines ("orvo.playback").
Q_DECLARE_LOGGING_CATEGORY(playbackLog)

// The text of a failure, for a diagnostic line.
QString textOf(const std::exception &error);

// Writes one diagnostic line; the token a stream address carries never
// reaches the log.
void logPlaybackInfo(const QString &line);
void logPlaybackWarning(const QString &line);

// Runs an operation nobody awaits (engine callbacks, buttons); its failure
// is logged as "<tag> <name> ERROR: <text>" instead of being lost. Callers
// drop the task it returns: the operation goes on by itself.
QCoro::Task<> runDetached(QCoro::Task<> operation, QString tag, QString name);

} // namespace orvo
