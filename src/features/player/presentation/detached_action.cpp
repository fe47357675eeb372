#include "features/player/presentation/detached_action.h"

#include "core/utils/token_redaction.h"

#include <QDebug>

#include <exception>

namespace orvo {

namespace {
QCoro::Task<> drive(QCoro::Task<> operation, QString name)
{
    try {
        co_await std::move(operation);
    } catch (const std::exception &error) {
        qWarning().noquote() << redactToken(
            QStringLiteral("[Player] %1 ERROR: %2").arg(name, QString::fromUtf8(error.what())));
    }
}
} // namespace

void runDetachedAction(QCoro::Task<> operation, QString name)
{
    drive(std::move(operation), std::move(name));
}

} // namespace orvo
