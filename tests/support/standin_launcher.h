#pragma once

#include <QProcess>
#include <QString>

namespace orvo::testing {

// Runs the stand-in backend on 127.0.0.1 and a free port, its state in
// memory only, for as long as this object lives.
class StandinLauncher {
public:
    StandinLauncher();
    ~StandinLauncher();
    StandinLauncher(const StandinLauncher &) = delete;
    StandinLauncher &operator=(const StandinLauncher &) = delete;

    // "http://127.0.0.1:<port>"; empty when it did not start.
    const QString &origin() const { return origin_; }
    static QString demoUser() { return QStringLiteral("demo"); }
    static QString demoPassword() { return QStringLiteral("orvo-demo"); }

private:
    QProcess process_;
    QString origin_;
};

} // namespace orvo::testing
