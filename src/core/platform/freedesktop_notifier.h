#pragma once

#include <QtGlobal>

#ifdef QT_DBUS_LIB

#include "core/platform/desktop_notifier.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QObject>
#include <QVariantMap>

class QImage;

namespace orvo {

// Notices through the desktop's notification server (org.freedesktop.
// Notifications). A cover from the web is fetched and sent as pixels, which
// every server shows; a local one is sent by its path.
class FreedesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    void showTrackNotice(const TrackNotice &notice) override;

    // The "image-data" hint of an image: width, height, row stride, alpha,
    // bits per sample, channels and the RGBA bytes, at most 128 pixels wide
    // and high.
    static QVariant imageData(const QImage &image);

private:
    QCoro::Task<> show(TrackNotice notice, quint64 stamp);
    void send(const TrackNotice &notice, const QVariantMap &hints);

    QDBusConnection bus_;
    QNetworkAccessManager network_;
    quint64 stamp_ = 0;
    // The notice shown last, replaced by the next one.
    uint shownId_ = 0;
};

} // namespace orvo

#endif
