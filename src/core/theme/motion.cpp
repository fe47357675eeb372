/*
 * Combines the window's visibility and the reduced-motion setting into one answer, and signals a
 * flag only when it changes. Both sources end in update(), the one place that writes the flags. A
 * non-empty environment variable replaces the platform's setting entirely, so the platform is then
 * not asked at all. Through the settings portal the answer arrives later, so animation counts as
 * allowed until a reply says otherwise.
 */
#include "core/theme/motion.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include "core/theme/reduced_motion_win.h"
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#define ORVO_SETTINGS_PORTAL
#endif

namespace orvo {

#ifdef ORVO_SETTINGS_PORTAL
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// The desktop's enable-animations setting through the settings portal: read
// once without waiting (the first frame must not wait for the bus), then
// followed as it changes.
class AnimationsSetting : public QObject {
    Q_OBJECT

public:
    explicit AnimationsSetting(QObject *parent) : QObject(parent)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Without a session bus enabledChanged is never emitted, and Motion keeps its default of
        // full motion.
        if (!bus.isConnected())
            return;
        // Subscribed before the read is sent, so a change made while the reply is under way is not
        // lost.
        bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"),
                    this, SLOT(onChanged(QString, QString, QDBusVariant)));
        QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath,
                                                           portalSettings, QStringLiteral("Read"));
        read << interfaceGroup << animationsKey;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    const QDBusPendingReply<QDBusVariant> reply = *call;
                    // A failed read, for example with no portal running, leaves the current state
                    // as it is.
                    if (!reply.isError())
                        take(reply.value().variant());
                });
    }

signals:
    void enabledChanged(bool enabled);

private slots:
    void onChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        // The portal sends this signal for other settings too, so both group and key must match.
        if (group == interfaceGroup && key == animationsKey)
            take(value.variant());
    }

private:
    void take(QVariant value)
    {
        // Some portal versions wrap the value in a second variant.
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        if (value.metaType() == QMetaType::fromType<bool>())
            emit enabledChanged(value.toBool());
    }
};

} // namespace
#endif

Motion::Motion(QObject *parent) : QObject(parent)
{
    const QByteArray forced = qgetenv("ORVO_REDUCED_MOTION");
    // Any non-empty value except "0" turns reduced motion on, so "false" does as well.
    if (!forced.isEmpty())
        update(forced != "0");
    else
        followPlatform();
}

void Motion::setWindow(QWindow *window)
{
    if (window_ == window)
        return;
    // Otherwise the previous window would go on triggering updates. On the first call the
    // connection is empty and this does nothing.
    disconnect(visibilityConnection_);
    window_ = window;
    if (window)
        visibilityConnection_ = connect(window, &QWindow::visibilityChanged, this,
                                        [this] { update(reducedMotion_); });
    emit windowChanged();
    // The new window may be hidden where the old one was shown, so animate is worked out again
    // with the setting unchanged.
    update(reducedMotion_);
}

bool Motion::windowShown() const
{
    if (!window_)
        return true;
    const QWindow::Visibility visibility = window_->visibility();
    return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

// animate_ holds the last announced value, while animate() computes the present one.
// reducedMotion_ must be stored first because animate() reads it. If the window is already
// minimised when reduced motion turns on, only reducedMotionChanged is emitted, as animate was
// false before.
void Motion::update(bool reducedMotion)
{
    if (reducedMotion_ != reducedMotion) {
        reducedMotion_ = reducedMotion;
        emit reducedMotionChanged();
    }
    if (animate_ != animate()) {
        animate_ = animate();
        emit animateChanged();
    }
}

void Motion::followPlatform()
{
#if defined(Q_OS_WIN)
    // Read once: the setting rarely changes while the program runs.
    update(windowsAnimationsOff());
#elif defined(ORVO_SETTINGS_PORTAL)
    connect(new AnimationsSetting(this), &AnimationsSetting::enabledChanged, this,
            [this](bool enabled) { update(!enabled); });
#endif
}

} // namespace orvo

#ifdef ORVO_SETTINGS_PORTAL
#include "motion.moc"
#endif
