/*
 * Sends track notices to the session bus's notification server, fetching a web cover first.
 * showTrackNotice numbers each request and starts the show coroutine, which gathers the hints and
 * calls send. A local cover or none goes through without suspending; a web cover suspends, so
 * newer requests can overtake it. The id from the server's answer is kept in shownId_ for the next
 * call to replace.
 */
#include "core/platform/freedesktop_notifier.h"

#ifdef QT_DBUS_LIB

#include <QCoro/QCoroNetworkReply>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkReply>
#include <QPointer>

namespace orvo {

namespace {
// Bounds the pixels put into one bus message: 128 by 128 in RGBA is 65536 bytes.
constexpr int maximumCoverSize = 128;
constexpr int coverTimeoutMs = 5000;
} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus) : bus_(std::move(bus))
{
    network_.setTransferTimeout(coverTimeoutMs);
}

void FreedesktopNotifier::showTrackNotice(const TrackNotice &notice)
{
    if (!bus_.isConnected())
        return;
    // The task is not awaited: the coroutine runs on by itself, and the raised stamp makes any
    // cover fetch still under way give up.
    show(notice, ++stamp_);
}

// The notice is taken by value because the caller's reference may be gone when the coroutine
// resumes.
QCoro::Task<> FreedesktopNotifier::show(TrackNotice notice, quint64 stamp)
{
    QVariantMap hints;
    const QString desktopEntry = QGuiApplication::desktopFileName();
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    if (notice.cover.isLocalFile()) {
        hints.insert(QStringLiteral("image-path"), notice.cover.toString());
    } else if (notice.cover.scheme() == QLatin1String("http") ||
               notice.cover.scheme() == QLatin1String("https")) {
        // The notifier may be destroyed during the fetch, so self is tested before any member is
        // touched again.
        QPointer<FreedesktopNotifier> self(this);
        const QNetworkRequest request(notice.cover);
        // Owned by the network manager, which may go first.
        QPointer<QNetworkReply> reply = network_.get(request);
        co_await reply.data();
        if (!self || !reply)
            co_return;
        // Deletion waits for the event loop, so the reply can still be read below.
        reply->deleteLater();
        // A newer track came meanwhile: its notice replaces this one.
        if (stamp != stamp_)
            co_return;
        const QImage cover = QImage::fromData(reply->readAll());
        // Without a cover the notice still names the track.
        if (reply->error() == QNetworkReply::NoError && !cover.isNull())
            hints.insert(QStringLiteral("image-data"), imageData(cover));
    }
    send(notice, hints);
}

void FreedesktopNotifier::send(const TrackNotice &notice, const QVariantMap &hints)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // A shownId_ of 0 asks for a new notice, any other value replaces that one; -1 leaves the
    // display time to the server. The artist is escaped because the body may be read as markup.
    call << QStringLiteral("Orvo") << shownId_ << QGuiApplication::desktopFileName() << notice.title
         << notice.artist.toHtmlEscaped() << QStringList() << hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                // No notification server: nothing to show, nothing to tell.
                if (reply.isValid())
                    shownId_ = reply.value();
            });
}

QVariant FreedesktopNotifier::imageData(const QImage &image)
{
    // A 640 by 480 cover becomes 128 by 96; a smaller one is not enlarged.
    QImage pixels = image.width() > maximumCoverSize || image.height() > maximumCoverSize
                        ? image.scaled(maximumCoverSize, maximumCoverSize, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation)
                        : image;
    pixels = pixels.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    argument << pixels.width() << pixels.height() << int(pixels.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char *>(pixels.constBits()),
                           pixels.sizeInBytes());
    argument.endStructure();
    return QVariant::fromValue(argument);
}

} // namespace orvo

#endif
