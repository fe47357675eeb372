#pragma once

#include "core/network/qobuz_client.h"
#include "database/app_database.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace orvo {

// Tracks for the track page: a cached track is served without any request;
// otherwise the track is fetched from the Qobuz relay (whatever its id's
// prefix) and cached.
class TrackRepository {
public:
    TrackRepository(std::shared_ptr<QobuzClient> qobuz, std::shared_ptr<AppDatabase> db)
        : qobuz_(std::move(qobuz)), db_(std::move(db))
    {
    }

    // Absent when neither the cache nor the relay knows the track. Never
    // fails.
    QCoro::Task<std::optional<Track>> getTrack(QString id);

private:
    std::shared_ptr<QobuzClient> qobuz_;
    std::shared_ptr<AppDatabase> db_;
};

} // namespace orvo
