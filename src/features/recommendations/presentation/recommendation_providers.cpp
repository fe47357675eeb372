/*
 * Puts the recommendation repository and its list into the provider graph. The list waits for the
 * recently played tracks before it asks the repository, so it is tied to the history being settled
 * first.
 */
#include "features/recommendations/presentation/recommendation_providers.h"

#include "core/network/api_client_provider.h"
#include "features/recommendations/presentation/history_providers.h"

namespace orvo {

const graph::Provider<std::shared_ptr<RecommendationRepository>> recommendationRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<RecommendationRepository>(ref.watch(apiClientProvider));
    },
    {.name = "recommendationRepositoryProvider"});

const graph::FutureProvider<QList<Track>> recommendationsProvider(
    [](graph::Ref ref) -> QCoro::Task<QList<Track>> {
        // Watching, not just reading, is what makes a recomputed history start this build again.
        co_await ref.watchFuture(recentlyPlayedProvider);
        // The history changed while this build waited: a newer build asks.
        if (!ref.mounted())
            co_return {};
        const std::shared_ptr<RecommendationRepository> repository =
            ref.watch(recommendationRepositoryProvider);
        // A failed request arrives here as an empty list, because the repository catches the
        // exception.
        co_return co_await repository->getRecommendations();
    },
    {.name = "recommendationsProvider"});

} // namespace orvo
