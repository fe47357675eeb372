/*
 * Turns the head of one HTTP request into either a refusal status or the decoded callback
 * parameters, looking at nothing beyond the request line.
 */
#include "features/spotify/data/redirect_request.h"

#include "features/spotify/data/loopback_redirect_server.h"

#include <QList>
#include <QUrl>
#include <QUrlQuery>

namespace orvo {

namespace {
RedirectRequest refused(int status)
{
    RedirectRequest request;
    request.refusal = status;
    return request;
}
} // namespace

RedirectRequest parseRedirectRequest(const QByteArray &requestHead)
{
    const QList<QByteArray> requestLine = requestHead.left(requestHead.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3)
        return refused(400);
    const QUrl target(QString::fromLatin1(requestLine[1]), QUrl::StrictMode);
    // The path is checked before the method: a POST to another path gets 404, a POST to the
    // callback path 405.
    if (!target.isValid() || target.path() != LoopbackRedirectServer::kCallbackPath)
        return refused(404);
    if (requestLine[0] != "GET")
        return refused(405);
    const QUrlQuery query(target);
    return {.refusal = 0,
            .state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded),
            .code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded)};
}

} // namespace orvo
