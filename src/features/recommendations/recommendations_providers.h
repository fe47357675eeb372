#pragma once

#include "core/graph/graph.h"
#include "features/recommendations/data/history_repository.h"
#include "features/recommendations/data/recommendation_repository.h"

#include <QList>

#include <memory>

namespace orvo {

extern const graph::Provider<std::shared_ptr<HistoryRepository>> historyRepositoryProvider;
// The recently played tracks: each track once (its latest listen first, in
// the backend's order), at most 20. Invalidate it to refresh.
extern const graph::FutureProvider<QList<Track>> recentlyPlayedProvider;

// The first occurrence of each track id, at most limit of them.
QList<Track> distinctTracks(const QList<Track> &tracks, int limit);

extern const graph::Provider<std::shared_ptr<RecommendationRepository>>
    recommendationRepositoryProvider;
// Requested anew each time the recently played list is recomputed.
extern const graph::FutureProvider<QList<Track>> recommendationsProvider;

} // namespace orvo
