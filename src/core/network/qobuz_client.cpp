#include "core/network/qobuz_client.h"

namespace orvo {

namespace {
QString qobuzSourceId(QString id)
{
    return id.remove(QStringLiteral("qobuz_"));
}
} // namespace

QCoro::Task<QJsonObject> QobuzClient::request(QString path, QVariantMap query)
{
    // Path and query are moved into the action, which may run long after this call.
    return limiter_.execute<QJsonObject>(
        [api = api_, path = std::move(path), query = std::move(query)] {
            return api->get<QJsonObject>(path, query);
        });
}

QCoro::Task<QJsonObject> QobuzClient::getAlbum(QString id)
{
    return request(QStringLiteral("/api/qobuz/album/get"), {{"album_id", qobuzSourceId(id)}});
}

QCoro::Task<QJsonObject> QobuzClient::getArtist(QString id)
{
    return request(QStringLiteral("/api/qobuz/artist/get"),
                   {{"artist_id", qobuzSourceId(id)}, {"extra", "albums"}, {"limit", 50}});
}

QCoro::Task<QJsonObject> QobuzClient::getTrack(QString id)
{
    return request(QStringLiteral("/api/qobuz/track/get"), {{"track_id", qobuzSourceId(id)}});
}

QCoro::Task<QJsonObject> QobuzClient::getPlaylist(QString id)
{
    return request(QStringLiteral("/api/qobuz/playlist/get"),
                   {{"playlist_id", qobuzSourceId(id)}, {"extra", "tracks"}});
}

} // namespace orvo
