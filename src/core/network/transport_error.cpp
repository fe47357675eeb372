/*
 * Turns a failed request into an exception with a kind, a readable text and the response, if one
 * came. resolve() picks the texts from the kind and status without needing an instance, while the
 * constructor takes a finished message and toString() puts the kind's name before it.
 */
#include "core/network/transport_error.h"

namespace orvo {

TransportError::TransportError(TransportErrorKind kind, TransportRequest request,
                               std::optional<TransportResponse> response, QString message)
    : kind_(kind), request_(std::move(request)), response_(std::move(response)),
      message_(std::move(message))
{
    // what() may not throw and returns a bare pointer, so its bytes are built once here and kept
    // in the object. toString() reads kind_ and message_, which the initialiser list has already
    // set.
    what_ = toString().toUtf8();
}

std::optional<int> TransportError::statusCode() const
{
    if (!response_)
        return std::nullopt;
    return response_->statusCode;
}

QString TransportError::toString() const
{
    return QStringLiteral("TransportError [") + kindName(kind_) + QStringLiteral("]: ") + message_;
}

QString TransportError::kindName(TransportErrorKind kind)
{
    switch (kind) {
    case TransportErrorKind::connectionTimeout:
        return QStringLiteral("connection timeout");
    case TransportErrorKind::sendTimeout:
        return QStringLiteral("send timeout");
    case TransportErrorKind::receiveTimeout:
        return QStringLiteral("receive timeout");
    case TransportErrorKind::badCertificate:
        return QStringLiteral("bad certificate");
    case TransportErrorKind::badResponse:
        return QStringLiteral("bad response");
    case TransportErrorKind::cancelled:
        return QStringLiteral("cancelled");
    case TransportErrorKind::connectionError:
        return QStringLiteral("connection error");
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case TransportErrorKind::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

TransportError::Resolution TransportError::resolve(TransportErrorKind kind,
                                                   std::optional<int> statusCode,
                                                   const QString &underlying)
{
    switch (kind) {
    case TransportErrorKind::connectionTimeout:
    case TransportErrorKind::sendTimeout:
    case TransportErrorKind::receiveTimeout:
        return {QStringLiteral("Connection timed out. Please try again."),
                QStringLiteral("Délai d'attente dépassé.")};
    case TransportErrorKind::badCertificate:
        return {QStringLiteral("Invalid SSL certificate."), {}};
    case TransportErrorKind::badResponse: {
        // A missing status counts as 0 and ends up as "Request failed (HTTP 0).".
        const int status = statusCode.value_or(0);
        // 404 and 429 must be tested before the general range below 500, which would swallow them.
        // So 403 gives "Request failed (HTTP 403).", while 503 gives the server error text and the
        // snack bar "Erreur serveur (503).".
        if (status == 404)
            return {QStringLiteral("Resource not found."), {}};
        if (status == 429)
            return {QStringLiteral("Too many requests. Please wait."), {}};
        if (status < 500)
            return {QStringLiteral("Request failed (HTTP %1).").arg(status), {}};
        return {QStringLiteral("Server error. Please try again later."),
                QStringLiteral("Erreur serveur (%1).").arg(status)};
    }
    case TransportErrorKind::cancelled:
        return {QStringLiteral("Request was cancelled."), {}};
    case TransportErrorKind::connectionError:
        return {QStringLiteral("No internet connection. Check your network settings."),
                QStringLiteral("Pas de connexion internet.")};
    case TransportErrorKind::unknown:
        break;
    }
    // Only this case uses the transport's own message, with a general sentence when it is empty.
    return {underlying.isEmpty() ? QStringLiteral("An unexpected error occurred.") : underlying,
            {}};
}

} // namespace orvo
