#pragma once

#include "core/graph/graph.h"
#include "features/search/data/search_repository.h"
#include "features/search/domain/search_results.h"
#include "shared/enums/entity_type.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvo {

extern const graph::Provider<std::shared_ptr<SearchRepository>> searchRepositoryProvider;

// The search text as typed; dropped with the search screen.
extern const graph::StateProvider<QString> searchQueryProvider;
// The kind filter chosen on the screen; absent means every kind.
extern const graph::StateProvider<std::optional<EntityType>> searchFilterProvider;

// How long the text must stay unchanged before it is searched.
inline constexpr std::chrono::milliseconds searchDebounce{1200};
// Waits the given time; a real timer, replaced in tests.
using SearchDelay = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
extern const graph::Provider<SearchDelay> searchDelayProvider;

// The results for the current query and filter. Every change of either
// replaces the computation, so the backend is asked only once the text has
// stayed put for the debounce, and an older query's answer is never shown.
// With the playlist filter, a failure to read the playlists is this
// provider's error; every other search gives the empty result on failure.
extern const graph::FutureProvider<SearchResults> searchResultsProvider;

} // namespace orvo
