/*
 * Provides the play history, the recently played list drawn from it, and the recommendations that
 * depend on that list. Control runs one way: the history is fetched and reduced to distinct
 * tracks, and once that is done the recommendations are requested. Both repositories take their
 * client from apiClientProvider.
 */
#include "features/recommendations/recommendations_providers.h"

#include "core/network/api_client_provider.h"

#include <QSet>

namespace orvo {

namespace {
constexpr int kRecentlyPlayedLimit = 20;
} // namespace

// Ids a, b, a, c with limit 3 give a, b, c. Tracks with an empty id count as one and the same
// track, and a limit of 0 or less gives an empty list.
QList<Track> distinctTracks(const QList<Track> &tracks, int limit)
{
    QList<Track> kept;
    QSet<QString> seen;
    for (const Track &track : tracks) {
        // Tested before the append, so the limit cannot be exceeded.
        if (kept.size() >= limit)
            break;
        if (seen.contains(track.id))
            continue;
        seen.insert(track.id);
        kept.append(track);
    }
    return kept;
}

const graph::Provider<std::shared_ptr<HistoryRepository>> historyRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<HistoryRepository>(ref.watch(apiClientProvider));
    },
    {.name = "historyRepositoryProvider"});

const graph::FutureProvider<QList<Track>> recentlyPlayedProvider(
    [](graph::Ref ref) -> QCoro::Task<QList<Track>> {
        const std::shared_ptr<HistoryRepository> repository = ref.watch(historyRepositoryProvider);
        // Duplicates go before the limit is counted, so repeated listens do not use up the 20
        // places.
        co_return distinctTracks(co_await repository->getRecentListens(), kRecentlyPlayedLimit);
    },
    {.name = "recentlyPlayedProvider"});

const graph::Provider<std::shared_ptr<RecommendationRepository>> recommendationRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<RecommendationRepository>(ref.watch(apiClientProvider));
    },
    {.name = "recommendationRepositoryProvider"});

const graph::FutureProvider<QList<Track>> recommendationsProvider(
    [](graph::Ref ref) -> QCoro::Task<QList<Track>> {
        co_await ref.watchFuture(recentlyPlayedProvider);
        // The history changed while this build waited: a newer build asks.
        if (!ref.mounted())
            co_return {};
        const std::shared_ptr<RecommendationRepository> repository =
            ref.watch(recommendationRepositoryProvider);
        co_return co_await repository->getRecommendations();
    },
    {.name = "recommendationsProvider"});

} // namespace orvo
