/*
 * Defines two providers: one watches recommendationsProvider and passes its value through
 * unchanged, the other holds a settable version string that starts out empty.
 */
#include "features/home/home_providers.h"

#include "features/recommendations/recommendations_providers.h"

namespace orvo {

const graph::Provider<graph::AsyncValue<QList<Track>>>
    homeRecommendationsProvider([](graph::Ref &ref) { return ref.watch(recommendationsProvider); },
                                {.name = "homeRecommendationsProvider"});

const graph::StateProvider<QString>
    offeredUpdateVersionProvider([](graph::Ref &) { return QString(); },
                                 {.name = "offeredUpdateVersionProvider"});

} // namespace orvo
