#pragma once

#include "core/utils/ordered_json.h"
#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

#include <memory>

namespace orvo {

class ApiClient;

// The listener's play history, kept on the backend only.
class HistoryRepository {
public:
    explicit HistoryRepository(std::shared_ptr<ApiClient> client);

    // Posts one entry; a failure is logged, never thrown, never retried.
    QCoro::Task<> addListen(Track track);
    // The entries in the backend's order; empty on any failure, including a
    // single malformed entry.
    QCoro::Task<QList<Track>> getRecentListens();

    // The entry posted for a track, its keys in the backend's order.
    static OrderedJson entryFor(const Track &track);
    // Reads one entry; throws JsonTypeError when it is malformed.
    static Track trackFromEntry(const QJsonValue &entry);

private:
    std::shared_ptr<ApiClient> client_;
};

} // namespace orvo
