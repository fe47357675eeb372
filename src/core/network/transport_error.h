#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace orvo {

enum class TransportErrorKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancelled,
    connectionError,
    unknown,
};

// The request that failed. Headers are left out on purpose: they carry the
// bearer token, and errors end up in logs and on screen.
struct TransportRequest {
    QByteArray method;
    QUrl url;
};

// The answer of a failed request, when there was one.
struct TransportResponse {
    int statusCode = 0;
    // The decoded JSON body; a body that is not JSON is kept as a string.
    QJsonValue data;
};

// How every failure of a backend request reaches its caller: the kind, the
// request, the response if any, and the short English text of the failure.
class TransportError : public std::exception {
public:
    TransportError(TransportErrorKind kind, TransportRequest request,
                   std::optional<TransportResponse> response, QString message);

    TransportErrorKind kind() const { return kind_; }
    const TransportRequest &request() const { return request_; }
    const std::optional<TransportResponse> &response() const { return response_; }
    std::optional<int> statusCode() const;
    // The resolved text, e.g. "Resource not found.".
    const QString &message() const { return message_; }
    // The text form shown after a screen's prefix:
    // "TransportError [bad response]: Resource not found."
    QString toString() const;
    const char *what() const noexcept override { return what_.constData(); }

    static QString kindName(TransportErrorKind kind);

    // The English text of a failure, and the French snack bar some kinds
    // raise (empty for none). `underlying` is the transport's own message,
    // used for unknown failures.
    struct Resolution {
        QString text;
        QString snackBar;
    };
    static Resolution resolve(TransportErrorKind kind, std::optional<int> statusCode,
                              const QString &underlying = {});

private:
    TransportErrorKind kind_;
    TransportRequest request_;
    std::optional<TransportResponse> response_;
    QString message_;
    QByteArray what_;
};

} // namespace orvo
