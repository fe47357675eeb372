#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace orvo {

// Runs an operation a button started and nobody awaits; a failure is written
// to the log under the given name instead of being lost.
void runDetachedAction(QCoro::Task<> operation, QString name);

} // namespace orvo
