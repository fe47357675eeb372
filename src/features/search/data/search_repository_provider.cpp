/*
 * Builds the SearchRepository from the API client, the database and the playlist repository in the
 * provider graph.
 */
#include "features/search/data/search_repository_provider.h"

#include "core/network/api_client_provider.h"
#include "database/app_database_provider.h"
#include "features/playlists/providers/playlist_providers.h"

namespace orvo {

const graph::Provider<std::shared_ptr<SearchRepository>> searchRepositoryProvider(
    [](graph::Ref &ref) {
        // Captured by the callback, which keeps the playlist repository alive and calls it anew
        // for each search.
        auto playlists = ref.watch(playlistRepositoryProvider);
        return std::make_shared<SearchRepository>(
            ref.watch(apiClientProvider), ref.watch(appDatabaseProvider),
            [playlists] { return playlists->getPlaylists(); });
    },
    {.name = "searchRepositoryProvider"});

} // namespace orvo
