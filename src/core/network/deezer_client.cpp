#include "core/network/deezer_client.h"

#include <QUrl>

namespace orvo {

namespace {
QString deezerSourceId(QString id)
{
    return id.remove(QStringLiteral("deezer_"));
}
} // namespace

QCoro::Task<QJsonObject> DeezerClient::request(const QString &kind, const QString &id)
{
    // An id "a/b" becomes "a%2Fb".
    const QString path = QStringLiteral("/api/deezer/api/") + kind + QLatin1Char('/') +
                         QString::fromLatin1(QUrl::toPercentEncoding(id));
    // The action owns its path and a share of the API client, since it runs later.
    return limiter_.execute<QJsonObject>(
        [api = api_, path] { return api->get<QJsonObject>(path); });
}

QCoro::Task<QJsonObject> DeezerClient::getAlbum(QString id)
{
    return request(QStringLiteral("album"), deezerSourceId(id));
}

QCoro::Task<QJsonObject> DeezerClient::getArtist(QString id)
{
    return request(QStringLiteral("artist"), deezerSourceId(id));
}

QCoro::Task<QJsonObject> DeezerClient::getPlaylist(QString id)
{
    return request(QStringLiteral("playlist"), id);
}

} // namespace orvo
