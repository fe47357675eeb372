#pragma once

#include "core/graph/graph.h"
#include "features/tracks/domain/track.h"

#include <QList>

namespace orvo {

// The recommendations row's state: recommendationsProvider's loading, error
// or data, unchanged.
extern const graph::Provider<graph::AsyncValue<QList<Track>>> homeRecommendationsProvider;
// The release version a home screen has offered in this run, if any: a later
// home screen does not offer the same release again.
extern const graph::StateProvider<QString> offeredUpdateVersionProvider;

} // namespace orvo
