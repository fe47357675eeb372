#include "core/async/detached.h"

#include "core/utils/log_categories.h"
#include "core/utils/token_redaction.h"

#include <QDebug>

#include <exception>

namespace orvo {

namespace {
// A free coroutine owning the task and the names: the caller may be gone
// long before the task ends.
QCoro::Task<> logFailure(QCoro::Task<> task, QString tag, QString name)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(tasksLog).noquote() << redactToken(
            QStringLiteral("[%1] %2 ERROR: %3").arg(tag, name, QString::fromUtf8(error.what())));
    }
}
} // namespace

void runDetached(QCoro::Task<> task, QString tag, QString name)
{
    logFailure(std::move(task), std::move(tag), std::move(name));
}

} // namespace orvo
