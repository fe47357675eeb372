#pragma once

#include "core/network/api_client.h"
#include "core/network/rate_limiter.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <memory>

namespace orvo {

// The backend's Qobuz relay. Takes program ids (with or without "qobuz_"),
// returns the relayed Qobuz object unchanged and fails with the API client's
// TransportError. Requests go one at a time through the client's own limiter.
class QobuzClient {
public:
    static constexpr std::chrono::milliseconds minimumInterval{500};

    explicit QobuzClient(std::shared_ptr<ApiClient> api)
        : QobuzClient(std::move(api), RateLimiter(minimumInterval))
    {
    }
    QobuzClient(std::shared_ptr<ApiClient> api, RateLimiter limiter)
        : api_(std::move(api)), limiter_(std::move(limiter))
    {
    }

    QCoro::Task<QJsonObject> getAlbum(QString id);
    // With up to 50 of the artist's albums.
    QCoro::Task<QJsonObject> getArtist(QString id);
    QCoro::Task<QJsonObject> getTrack(QString id);
    // With its tracks.
    QCoro::Task<QJsonObject> getPlaylist(QString id);

private:
    QCoro::Task<QJsonObject> request(QString path, QVariantMap query);

    std::shared_ptr<ApiClient> api_;
    RateLimiter limiter_;
};

} // namespace orvo
