/*
 * Wires the track repository to its client and database, and builds on it a per-id asynchronous
 * lookup of one track.
 */
#include "features/tracks/tracks_providers.h"

#include "core/network/qobuz_client_provider.h"
#include "database/app_database_provider.h"

namespace orvo {

const graph::Provider<std::shared_ptr<TrackRepository>> trackRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<TrackRepository>(ref.watch(qobuzClientProvider),
                                                 ref.watch(appDatabaseProvider));
    },
    {.name = "trackRepositoryProvider"});

const graph::Family<graph::FutureProvider<std::optional<Track>>, QString> trackDetailProvider(
    [](graph::Ref ref, QString id) -> QCoro::Task<std::optional<Track>> {
        // The coroutine holds this shared pointer across the await, so the repository outlives the
        // request.
        auto repository = ref.watch(trackRepositoryProvider);
        co_return co_await repository->getTrack(std::move(id));
    },
    {.name = "trackDetailProvider"});

} // namespace orvo
