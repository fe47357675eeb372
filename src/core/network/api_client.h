#pragma once

#include "core/network/transport_error.h"
#include "core/utils/json_reader.h"
#include "core/utils/ordered_json.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkReply>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvo {

class ResponseCache;

// The one HTTP client of the backend. Every request path is relative to the
// base URL; every call returns the decoded JSON body of a 2xx answer or
// throws TransportError. Along the way: the bearer token of the token
// source, the GET response cache under the application-support directory
// (served on failure, except for 401 and 403), the sign-out on 401 and the
// error snack bars.
//
// Always held by std::shared_ptr (see create): a request in flight keeps its
// client alive, so a rebuilt provider never pulls the client from under it.
class ApiClient : public std::enable_shared_from_this<ApiClient> {
public:
    using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;
    using OnUnauthorised = std::function<QCoro::Task<>()>;

    struct Timeouts {
        std::chrono::milliseconds connect{15000};
        std::chrono::milliseconds receive{15000};
    };

    // cacheRoot is the application-support directory; empty means no cache.
    static std::shared_ptr<ApiClient> create(QString baseUrl, QString cacheRoot, Timeouts timeouts);
    static std::shared_ptr<ApiClient> create(QString baseUrl, QString cacheRoot)
    {
        return create(std::move(baseUrl), std::move(cacheRoot), Timeouts{});
    }
    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    // Asked anew for every request; an absent or empty token sends no header.
    void setTokenSource(TokenSource source) { tokenSource_ = std::move(source); }
    // Started, not awaited, when an answer has status 401.
    void setOnUnauthorised(OnUnauthorised callback) { onUnauthorised_ = std::move(callback); }

    // T is QJsonValue (null when the answer has no body), QJsonObject or
    // QJsonArray; a body of another shape throws JsonTypeError.
    template <typename T = QJsonValue> QCoro::Task<T> get(QString path, QVariantMap query = {})
    {
        co_return bodyAs<T>(co_await send("GET", std::move(path), std::move(query), std::nullopt));
    }
    // Bodies go out in their own key order (see OrderedJson).
    template <typename T = QJsonValue> QCoro::Task<T> post(QString path, OrderedJson body)
    {
        co_return bodyAs<T>(co_await send("POST", std::move(path), {}, std::move(body)));
    }
    template <typename T = QJsonValue> QCoro::Task<T> put(QString path, OrderedJson body)
    {
        co_return bodyAs<T>(co_await send("PUT", std::move(path), {}, std::move(body)));
    }
    // DELETE (a keyword in C++).
    template <typename T = QJsonValue> QCoro::Task<T> del(QString path)
    {
        co_return bodyAs<T>(co_await send("DELETE", std::move(path), {}, std::nullopt));
    }

    const QString &baseUrl() const { return baseUrl_; }
    bool hasCache() const { return cache_ != nullptr; }
    // The text a non-JSON answer fails with.
    static QString invalidBodyText();

private:
    ApiClient(QString baseUrl, QString cacheRoot, Timeouts timeouts);

    struct Exchange;
    QCoro::Task<QJsonValue> send(QByteArray method, QString path, QVariantMap query,
                                 std::optional<OrderedJson> body);
    QCoro::Task<Exchange> exchange(const QByteArray &method, const QUrl &url,
                                   const std::optional<OrderedJson> &body);
    std::optional<QJsonValue> answerFromCache(const QUrl &url, const Exchange &failure);
    [[noreturn]] void fail(const QByteArray &method, const QUrl &url, const Exchange &failure);

    template <typename T> static T bodyAs(const QJsonValue &body);

    QString baseUrl_;
    Timeouts timeouts_;
    TokenSource tokenSource_;
    OnUnauthorised onUnauthorised_;
    // GETs, through the response cache.
    std::unique_ptr<QNetworkAccessManager> http_;
    // POST, PUT and DELETE: Qt drops the stored answer of an address on any
    // of them through a caching manager, which would empty the offline copy
    // of a GET (the history) after every change posted to the same path.
    std::unique_ptr<QNetworkAccessManager> uncached_;
    ResponseCache *cache_ = nullptr; // owned by http_
};

template <> inline QJsonValue ApiClient::bodyAs<QJsonValue>(const QJsonValue &body)
{
    return body;
}
template <> inline QJsonObject ApiClient::bodyAs<QJsonObject>(const QJsonValue &body)
{
    return JsonReader::of(body, "response body").json();
}
template <> inline QJsonArray ApiClient::bodyAs<QJsonArray>(const QJsonValue &body)
{
    return JsonReader::listOf(body, "response body");
}

} // namespace orvo
