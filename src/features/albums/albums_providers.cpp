/*
 * Wires album lookup into the provider graph: one provider builds the repository from both relay
 * clients and the database, and a family keyed by album id runs its getAlbum.
 */
#include "features/albums/albums_providers.h"

#include "core/network/deezer_client_provider.h"
#include "core/network/qobuz_client_provider.h"
#include "database/app_database_provider.h"

namespace orvo {

const graph::Provider<std::shared_ptr<AlbumRepository>> albumRepositoryProvider(
    [](graph::Ref &ref) {
        return std::make_shared<AlbumRepository>(ref.watch(qobuzClientProvider),
                                                 ref.watch(deezerClientProvider),
                                                 ref.watch(appDatabaseProvider));
    },
    {.name = "albumRepositoryProvider"});

const graph::Family<graph::FutureProvider<std::optional<Album>>, QString> albumDetailProvider(
    [](graph::Ref ref, QString id) -> QCoro::Task<std::optional<Album>> {
        // The local shared_ptr lives in the coroutine frame, so the repository stays alive until
        // the awaited lookup has finished.
        auto repository = ref.watch(albumRepositoryProvider);
        co_return co_await repository->getAlbum(std::move(id));
    },
    {.name = "albumDetailProvider", .autoDispose = true});

} // namespace orvo
