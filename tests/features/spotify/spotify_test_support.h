/*
 * Sends one HTTP request and returns its status, body and redirect target as plain values, so a
 * test can assert on a redirect instead of landing on its target.
 */
#pragma once

#include <QByteArray>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QUrl>

namespace orvo::testing {

// One answer as a browser would see it, redirects not followed.
struct BrowserAnswer {
    int status = 0;
    QByteArray body;
    QUrl location;
};

inline QCoro::Task<BrowserAnswer> browse(QUrl url, QByteArray method = "GET")
{
    // Declared before the reply so that it outlives it: locals are destroyed in reverse order, and
    // the reply belongs to this manager.
    QNetworkAccessManager http;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QScopedPointer<QNetworkReply> reply(http.sendCustomRequest(request, method));
    co_await reply.get();
    BrowserAnswer answer;
    // Without an HTTP answer the attribute is an invalid QVariant, so status becomes 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.location = reply->header(QNetworkRequest::LocationHeader).toUrl();
    co_return answer;
}

} // namespace orvo::testing
