/*
 * Builds one artist repository from the two catalogue clients and the database, and answers a
 * lookup by artist id through that repository's getArtist.
 */
#include "features/artists/artists_providers.h"

#include "core/network/deezer_client_provider.h"
#include "core/network/qobuz_client_provider.h"
#include "database/app_database_provider.h"

namespace orvo {

const graph::Provider<std::shared_ptr<ArtistRepository>> artistRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<ArtistRepository>(ref.watch(qobuzClientProvider),
                                                  ref.watch(deezerClientProvider),
                                                  ref.watch(appDatabaseProvider));
    },
    {.name = "artistRepositoryProvider"});

const graph::Family<graph::FutureProvider<std::optional<Artist>>, QString> artistDetailProvider(
    [](graph::Ref ref, QString id) -> QCoro::Task<std::optional<Artist>> {
        // This shared_ptr lives in the coroutine frame, so the repository stays alive while
        // getArtist, which uses its members, is suspended.
        auto repository = ref.watch(artistRepositoryProvider);
        co_return co_await repository->getArtist(std::move(id));
    },
    {.name = "artistDetailProvider", .autoDispose = true});

} // namespace orvo
