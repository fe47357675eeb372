/*
 * Carries a backend call from a relative path to a decoded JSON body or a thrown TransportError.
 * send() builds the address and hands it to exchange(), which asks for the token, runs the request
 * under a watchdog and sorts the outcome into an Exchange. A failed GET may then be answered from
 * the response cache; whatever remains goes to fail(), which may start the sign-out, shows a snack
 * bar if there is a text for one, and throws. The client must be held by a shared_ptr, because
 * send() takes a reference to it for as long as it runs.
 */
#include "core/network/api_client.h"

#include "core/async/detached.h"
#include "core/network/api_url.h"
#include "core/network/reply_watchdog.h"
#include "core/network/response_cache.h"
#include "core/utils/log_categories.h"
#include "core/utils/snack_bar_helper.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScopedPointer>

namespace orvo {

// The outcome of one request. ok goes with a decoded body from a 2xx answer; otherwise kind tells
// what went wrong. response is set whenever an HTTP status arrived, so it can accompany a
// transport error too, as when the connection breaks in the middle of a 200 answer.
struct ApiClient::Exchange {
    bool ok = false;
    QJsonValue body;
    TransportErrorKind kind = TransportErrorKind::unknown;
    std::optional<TransportResponse> response;
    QList<QNetworkReply::RawHeaderPair> headers;
    // The transport's own message, or a text that replaces the table's.
    QString underlying;
    bool invalidBody = false;
};

namespace {

// Used for failures without a non-2xx status; exchange() settles those by their code before it
// looks at the reply's error.
TransportErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return TransportErrorKind::connectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return TransportErrorKind::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return TransportErrorKind::badCertificate;
    case QNetworkReply::OperationCanceledError:
        return TransportErrorKind::cancelled;
    default:
        return TransportErrorKind::unknown;
    }
}

// Keeps its own copy of the callback while the callback's task runs: the
// client itself may go with the sign-out.
QCoro::Task<> signOut(ApiClient::OnUnauthorised callback)
{
    co_await callback();
}

} // namespace

std::shared_ptr<ApiClient> ApiClient::create(QString baseUrl, QString cacheRoot, Timeouts timeouts)
{
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<ApiClient>(
        new ApiClient(std::move(baseUrl), std::move(cacheRoot), timeouts));
}

ApiClient::ApiClient(QString baseUrl, QString cacheRoot, Timeouts timeouts)
    : baseUrl_(std::move(baseUrl)), timeouts_(timeouts),
      http_(std::make_unique<QNetworkAccessManager>()),
      uncached_(std::make_unique<QNetworkAccessManager>())
{
    const QString cacheDir = ResponseCache::directoryUnder(cacheRoot);
    if (!cacheDir.isEmpty()) {
        cache_ = new ResponseCache(cacheDir);
        http_->setCache(cache_);
        // After a sign-out the answers still on their way belong to the old
        // account: cut them off so that they never refill the store.
        QObject::connect(cache_, &ResponseCache::cleared, http_.get(), [manager = http_.get()] {
            // Covers GETs alone, since writes run on uncached_. Their aborted replies end as
            // cancelled, which answerFromCache() refuses to serve.
            for (QNetworkReply *reply : manager->findChildren<QNetworkReply *>()) {
                if (reply->isRunning())
                    reply->abort();
            }
        });
    }
}

// Defined here because the unique_ptr members need the complete QNetworkAccessManager to delete
// it.
ApiClient::~ApiClient() = default;

QString ApiClient::invalidBodyText()
{
    return QStringLiteral("The server sent an invalid response.");
}

QCoro::Task<QJsonValue> ApiClient::send(QByteArray method, QString path, QVariantMap query,
                                        std::optional<OrderedJson> body)
{
    const auto self = shared_from_this();
    QueryItems items;
    // A QVariantMap iterates in key order, so the query goes out sorted by key, not in the
    // caller's order.
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        items.append({it.key(), it.value()});
    const QUrl url = apiUrl(baseUrl_, path, items);
    const Exchange result = co_await exchange(method, url, body);
    if (result.ok)
        co_return result.body;
    if (method == "GET") {
        if (auto stored = answerFromCache(url, result))
            co_return *stored;
    }
    fail(method, url, result);
}

QCoro::Task<ApiClient::Exchange> ApiClient::exchange(const QByteArray &method, const QUrl &url,
                                                     const std::optional<OrderedJson> &body)
{
    Exchange result;
    QNetworkRequest request(url);
    // A token source that throws ends the exchange before anything is sent. The kind stays unknown
    // and the exception's text becomes the message; a GET can still be served from the cache.
    try {
        if (tokenSource_) {
            const auto token = co_await tokenSource_();
            if (token && !token->isEmpty())
                request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        }
    } catch (const std::exception &error) {
        result.underlying = QString::fromUtf8(error.what());
        co_return result;
    }
    QByteArray payload;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        payload = body->toJson();
    }
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply;
    if (method == "GET")
        reply.reset(http_->get(request));
    else if (method == "POST")
        reply.reset(uncached_->post(request, payload));
    else if (method == "PUT")
        reply.reset(uncached_->put(request, payload));
    else
        reply.reset(uncached_->deleteResource(request));
    // Created before the wait so that its limits cover the pending reply; it is asked afterwards
    // whether it fired.
    const auto *watchdog = new ReplyWatchdog(reply.get(), timeouts_.connect, timeouts_.receive);
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An aborted reply is closed; reading it would only warn.
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();
    // Without a valid status no HTTP answer arrived, and the transport error below decides.
    if (status.isValid()) {
        const int code = status.toInt();
        const auto decoded = JsonReader::parseBody(bytes);
        // A body that is not JSON is kept as plain text, so the thrown error still carries what
        // the server sent.
        result.response =
            TransportResponse{code, decoded.value_or(QJsonValue(QString::fromUtf8(bytes)))};
        result.headers = reply->rawHeaderPairs();
        // A 2xx status alone is not enough: a transfer that broke off after the headers also has
        // one. It falls through to the transport error at the end.
        if (code >= 200 && code < 300 && reply->error() == QNetworkReply::NoError) {
            if (decoded) {
                result.ok = true;
                result.body = *decoded;
                co_return result;
            }
            result.kind = TransportErrorKind::badResponse;
            result.invalidBody = true;
            co_return result;
        }
        if (code < 200 || code >= 300) {
            result.kind = TransportErrorKind::badResponse;
            co_return result;
        }
    }
    // The watchdog's verdict comes first, because an aborted reply on its own reads as cancelled,
    // and that would rule out the cache.
    result.kind = watchdog->firedKind().value_or(kindOf(reply->error()));
    result.underlying = reply->errorString();
    co_return result;
}

std::optional<QJsonValue> ApiClient::answerFromCache(const QUrl &url, const Exchange &failure)
{
    if (!cache_ || failure.kind == TransportErrorKind::cancelled)
        return std::nullopt;
    // 0 stands for no HTTP answer, so timeouts and lost connections pass the check below, as does
    // a 500.
    const int status = failure.response ? failure.response->statusCode : 0;
    if (status == 401 || status == 403)
        return std::nullopt;
    const auto stored = cache_->storedBody(url);
    if (!stored)
        return std::nullopt;
    const auto decoded = JsonReader::parseBody(*stored);
    if (!decoded)
        return std::nullopt;
    if (failure.response)
        cache_->refreshHeaders(url, failure.headers);
    qCInfo(networkLog).noquote() << "[ApiClient] GET" << url.path()
                                 << "failed; answered from the cache";
    return decoded;
}

void ApiClient::fail(const QByteArray &method, const QUrl &url, const Exchange &failure)
{
    const auto status =
        failure.response ? std::optional<int>(failure.response->statusCode) : std::nullopt;
    // The sign-out runs detached, so the caller gets its error without waiting for it. A 403 does
    // not start one.
    if (status == 401 && onUnauthorised_)
        runDetached(signOut(onUnauthorised_), QStringLiteral("ApiClient"),
                    QStringLiteral("Sign-out after 401"));
    TransportError::Resolution resolution =
        TransportError::resolve(failure.kind, status, failure.underlying);
    // Replaces the resolved texts: a 2xx answer with an unreadable body fails with its own message
    // and no snack bar.
    if (failure.invalidBody)
        resolution = {invalidBodyText(), {}};
    if (!resolution.snackBar.isEmpty())
        SnackBarHelper::_showSnackBar(resolution.snackBar);
    qCInfo(networkLog).noquote() << "[ApiClient]" << method << url.path()
                                 << "failed:" << resolution.text;
    throw TransportError(failure.kind, TransportRequest{method, url}, failure.response,
                         resolution.text);
}

} // namespace orvo
