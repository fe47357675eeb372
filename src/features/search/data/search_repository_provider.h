/*
 * Declares the graph provider through which other code obtains the SearchRepository.
 */
#pragma once

#include "core/graph/graph.h"
#include "features/search/data/search_repository.h"

#include <memory>

namespace orvo {

extern const graph::Provider<std::shared_ptr<SearchRepository>> searchRepositoryProvider;

} // namespace orvo
