#pragma once

#include "standin/standin_process.h"

#include <QString>

namespace orvo::testing {

// The stand-in backend on 127.0.0.1 and a free port, its state in memory
// only, for as long as this object lives; seen as the client sees it.
class StandinLauncher {
public:
    StandinLauncher();

    // "http://127.0.0.1:<port>"; empty when it did not start.
    const QString &origin() const { return origin_; }
    static QString demoUser() { return QStringLiteral("demo"); }
    static QString demoPassword() { return QStringLiteral("orvo-demo"); }

private:
    StandinProcess process_{{}};
    QString origin_;
};

} // namespace orvo::testing
