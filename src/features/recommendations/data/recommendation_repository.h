#pragma once

#include "features/tracks/domain/track.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QList>

#include <memory>
#include <optional>

namespace orvo {

class ApiClient;

// Personal recommendations and the context radio of a seed track, both
// computed by the backend. Neither request ever fails towards its caller.
class RecommendationRepository {
public:
    static constexpr int kRecommendationLimit = 20;
    static constexpr int kRadioRequestLimit = 15;
    static constexpr int kRadioKeepLimit = 10;

    explicit RecommendationRepository(std::shared_ptr<ApiClient> client);
    virtual ~RecommendationRepository() = default;

    virtual QCoro::Task<QList<Track>> getRecommendations();
    // At most ten tracks related to the seed (by its artist), never the seed.
    virtual QCoro::Task<QList<Track>> getAutoplayTracks(Track seed);

    // Every element that reads as a track, in order; the others are skipped.
    static QList<Track> parseTracks(const QJsonArray &elements);
    // One element; nothing when it is not an object or a value has the wrong type.
    static std::optional<Track> parseTrack(const QJsonValue &element);

private:
    std::shared_ptr<ApiClient> client_;
};

} // namespace orvo
