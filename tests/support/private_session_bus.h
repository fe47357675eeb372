#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace orvo::testing {

// A bus daemon of the test's own, so that what is published there meets
// neither the desktop's session nor another test. Unavailable (and the test
// skipped) where dbus-daemon is not installed.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool available() const { return !address_.isEmpty(); }
    // Where clients connect to it (DBUS_SESSION_BUS_ADDRESS).
    const QString &address() const { return address_; }
    // A new connection to the bus, under a name unique in this process.
    QDBusConnection connect(const QString &name);
    // A method call from `from`, waited for while the event loop runs, so
    // that a service in this very thread can answer it.
    static QDBusMessage call(const QDBusConnection &from, const QString &service,
                             const QString &path, const QString &interface, const QString &method,
                             const QVariantList &arguments = {});

private:
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

// Keeps every signal it is connected to.
class DBusSignalRecorder : public QObject {
    Q_OBJECT
public:
    QList<QDBusMessage> messages;

public slots:
    void record(const QDBusMessage &message) { messages.append(message); }
};

} // namespace orvo::testing
