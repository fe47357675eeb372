#pragma once

#include "core/graph/graph.h"
#include "features/recommendations/data/recommendation_repository.h"

#include <QList>

#include <memory>

namespace orvo {

extern const graph::Provider<std::shared_ptr<RecommendationRepository>>
    recommendationRepositoryProvider;
// Requested anew each time the recently played list is recomputed.
extern const graph::FutureProvider<QList<Track>> recommendationsProvider;

} // namespace orvo
