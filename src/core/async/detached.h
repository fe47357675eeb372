#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace orvo {

// Runs a task nobody awaits (a button's action, an engine callback, a
// follow-up of a reply): a failure is written to the log as
// "[tag] name ERROR: text" instead of being lost.
void runDetached(QCoro::Task<> task, QString tag, QString name);

} // namespace orvo
