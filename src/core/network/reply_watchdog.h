#pragma once

#include "core/network/transport_error.h"

#include <QNetworkReply>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

namespace orvo {

// Aborts a reply that takes too long: the connect time-out runs until the
// request is on its way (uploading is never timed), the receive time-out
// while waiting for the answer and between its pieces. A zero time-out
// never fires.
class ReplyWatchdog : public QObject {
    Q_OBJECT
public:
    ReplyWatchdog(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                  std::chrono::milliseconds receiveTimeout);

    // Which time-out aborted the reply, if one did.
    std::optional<TransportErrorKind> firedKind() const { return fired_; }

private:
    void arm(std::chrono::milliseconds timeout, TransportErrorKind kind);

    QNetworkReply *reply_;
    std::chrono::milliseconds receiveTimeout_;
    QTimer timer_;
    TransportErrorKind pending_ = TransportErrorKind::connectionTimeout;
    std::optional<TransportErrorKind> fired_;
};

} // namespace orvo
