/*
 * Runs dbus-daemon as a child process and opens named connections to the address it prints. The
 * address stays empty when the start fails, which is what available() tests, so check that before
 * connect(). The destructor closes the connections before it ends the daemon.
 */
#include "support/private_session_bus.h"

#include <QDBusPendingCall>
#include <QStandardPaths>
#include <QTest>

namespace orvo::testing {

PrivateSessionBus::PrivateSessionBus()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty())
        return;
    // With --nofork the daemon stays the process QProcess started, so terminate() reaches it;
    // --print-address=1 writes the address to standard output.
    daemon_.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000))
        return;
    // Output may arrive in parts, so this waits for a whole line, or gives up after 5 seconds
    // without new data.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString &name : std::as_const(connections_))
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
}

QDBusConnection PrivateSessionBus::connect(const QString &name)
{
    connections_.append(name);
    return QDBusConnection::connectToBus(address_, name);
}

QDBusMessage PrivateSessionBus::call(const QDBusConnection &from, const QString &service,
                                     const QString &path, const QString &interface,
                                     const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // The wait below is longer than the call's own 5000 ms, so the call's time-out comes first.
    QDBusPendingCall pending = from.asyncCall(message, 5000);
    // A call left unanswered comes back as a time-out error.
    (void)QTest::qWaitFor([&] { return pending.isFinished(); }, 6000);
    return pending.reply();
}

} // namespace orvo::testing
