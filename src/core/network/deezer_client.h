#pragma once

#include "core/network/api_client.h"
#include "core/network/rate_limiter.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <memory>

namespace orvo {

// The backend's Deezer relay. Album and artist take program ids (with or
// without "deezer_"); playlist ids are passed on as given. Returns the
// relayed Deezer object unchanged and fails with the API client's
// TransportError. Requests go one at a time through the client's own limiter.
class DeezerClient {
public:
    static constexpr std::chrono::milliseconds minimumInterval{100};

    explicit DeezerClient(std::shared_ptr<ApiClient> api)
        : DeezerClient(std::move(api), RateLimiter(minimumInterval))
    {
    }
    DeezerClient(std::shared_ptr<ApiClient> api, RateLimiter limiter)
        : api_(std::move(api)), limiter_(std::move(limiter))
    {
    }

    QCoro::Task<QJsonObject> getAlbum(QString id);
    QCoro::Task<QJsonObject> getArtist(QString id);
    QCoro::Task<QJsonObject> getPlaylist(QString id);

private:
    // The id is one path segment: it is percent-encoded, so that no id can
    // reach another relay path.
    QCoro::Task<QJsonObject> request(const QString &kind, const QString &id);

    std::shared_ptr<ApiClient> api_;
    RateLimiter limiter_;
};

} // namespace orvo
