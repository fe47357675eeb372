#pragma once

#include "bench_fixtures.h"
#include "core/network/api_client.h"
#include "database/app_database_provider.h"
#include "features/playlists/data/playlist_repository.h"
#include "features/playlists/playlists_providers.h"
#include "ui/ui_harness.h"

namespace orvo::bench {

// The signed-in client on the seeded library's local copy, opened at
// `location`. The backend is unreachable, so pages show the local copy.
inline testing::UiOptions libraryUiOptions(const LibraryMirror &mirror, QString location)
{
    const auto repository =
        PlaylistRepository::create(mirror.db, ApiClient::create(unreachableOrigin(), QString()));
    testing::UiOptions options;
    options.initialLocation = std::move(location);
    options.signedIn = true;
    options.overrides.push_back(graph::overrideWithValue(playlistRepositoryProvider, repository));
    options.overrides.push_back(graph::overrideWithValue(appDatabaseProvider, mirror.db));
    return options;
}

} // namespace orvo::bench
