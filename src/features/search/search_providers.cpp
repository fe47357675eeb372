/*
 * Sets up the search providers and runs the debounced search. The computation watches the query
 * and the filter, so a change to either replaces it; the replaced one finds its flag set after the
 * wait and leaves without asking the repository.
 */
#include "features/search/search_providers.h"

#include "core/async/async.h"
#include "core/network/api_client_provider.h"
#include "database/app_database_provider.h"
#include "features/playlists/playlists_providers.h"

#include <memory>

namespace orvo {

const graph::Provider<std::shared_ptr<SearchRepository>> searchRepositoryProvider(
    [](graph::Ref &ref) {
        auto playlists = ref.watch(playlistRepositoryProvider);
        // The callback fetches the playlists when the repository calls it, not when the repository
        // is built.
        return std::make_shared<SearchRepository>(
            ref.watch(apiClientProvider), ref.watch(appDatabaseProvider),
            [playlists] { return playlists->getPlaylists(); });
    },
    {.name = "searchRepositoryProvider"});

const graph::StateProvider<QString> searchQueryProvider([](graph::Ref &) { return QString(); },
                                                        {.name = "searchQueryProvider",
                                                         .autoDispose = true});

const graph::StateProvider<std::optional<EntityType>>
    searchFilterProvider([](graph::Ref &) { return std::optional<EntityType>(); },
                         {.name = "searchFilterProvider", .autoDispose = true});

const graph::Provider<SearchDelay>
    searchDelayProvider([](graph::Ref &) { return SearchDelay(&delay); },
                        {.name = "searchDelayProvider"});

namespace {

// ref is taken by value so that the coroutine keeps its own copy across each suspension.
QCoro::Task<SearchResults> searchResults(graph::Ref ref)
{
    // Both are watched before the early return, so even a blank search is computed again when
    // either changes.
    const QString query = ref.watch(searchQueryProvider);
    const std::optional<EntityType> filter = ref.watch(searchFilterProvider);
    // Trimming serves this test only; the repository receives the text as typed.
    if (query.trimmed().isEmpty())
        co_return SearchResults{};

    // Shared by the coroutine and the dispose callback, so the flag outlives whichever of them
    // finishes first.
    auto cancelled = std::make_shared<bool>(false);
    ref.onDispose([cancelled] { *cancelled = true; });
    const SearchDelay wait = ref.read(searchDelayProvider);
    // With "a" typed at 0 ms and "ab" at 500 ms, the first wait ends at 1200 ms already cancelled,
    // and only the second, ending at 1700 ms, goes on to search.
    co_await wait(searchDebounce);
    // A newer query or filter replaced this computation meanwhile, or nobody
    // listens any more: whatever is returned here is never shown.
    if (*cancelled)
        co_return SearchResults{};

    const auto repository = ref.watch(searchRepositoryProvider);
    if (!filter)
        co_return co_await repository->searchAll(query);
    // With a filter the totals are simply the sizes of the returned lists: 20 tracks give
    // totalTracks 20, and the other kinds stay at 0.
    SearchResults results;
    switch (*filter) {
    case EntityType::track:
        results.tracks = co_await repository->searchTracks(query);
        results.totalTracks = results.tracks.size();
        break;
    case EntityType::album:
        results.albums = co_await repository->searchAlbums(query);
        results.totalAlbums = results.albums.size();
        break;
    case EntityType::artist:
        results.artists = co_await repository->searchArtists(query);
        results.totalArtists = results.artists.size();
        break;
    case EntityType::playlist:
        results.playlists = co_await repository->searchPlaylists(query);
        break;
    }
    co_return results;
}

} // namespace

// autoDispose ends the computation once nobody listens, which sets the flag above and stops a
// search still in its wait.
const graph::FutureProvider<SearchResults>
    searchResultsProvider(&searchResults, {.name = "searchResultsProvider", .autoDispose = true});

} // namespace orvo
