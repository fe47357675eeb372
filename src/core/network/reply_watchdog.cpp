/*
 * A single one-shot timer serves both time-outs: it first runs as the connect time-out, then signs
 * of progress from the reply re-arm it as the receive time-out.
 */
#include "core/network/reply_watchdog.h"

namespace orvo {

ReplyWatchdog::ReplyWatchdog(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                             std::chrono::milliseconds receiveTimeout)
    : QObject(reply), reply_(reply), receiveTimeout_(receiveTimeout)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Recorded before the abort, because abort() can emit finished() before it returns and a
        // slot there may ask firedKind().
        fired_ = pending_;
        reply_->abort();
    });
    const auto receiving = [this] { arm(receiveTimeout_, TransportErrorKind::receiveTimeout); };
    // The check on pending_ keeps late upload progress from stopping a receive time-out already
    // running.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0 && pending_ == TransportErrorKind::connectionTimeout)
            timer_.stop();
    });
    connect(reply, &QNetworkReply::requestSent, this, receiving);
    connect(reply, &QNetworkReply::metaDataChanged, this, receiving);
    connect(reply, &QNetworkReply::readyRead, this, receiving);
    connect(reply, &QNetworkReply::finished, &timer_, &QTimer::stop);
    arm(connectTimeout, TransportErrorKind::connectionTimeout);
}

void ReplyWatchdog::arm(std::chrono::milliseconds timeout, TransportErrorKind kind)
{
    pending_ = kind;
    timer_.stop();
    if (timeout.count() > 0 && !reply_->isFinished())
        timer_.start(timeout);
}

} // namespace orvo
