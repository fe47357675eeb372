/*
 * Keeps the active scope in a global and links each scope to the one before it.
 */
#include "core/graph/provider_scope.h"

#include <stdexcept>

namespace orvo::graph {

namespace {
ProviderScope *activeScope = nullptr;
}

ProviderScope::ProviderScope(std::vector<Override> overrides)
    : container_(std::make_unique<ProviderContainer>(std::move(overrides))), previous_(activeScope)
{
    activeScope = this;
}

ProviderScope::~ProviderScope()
{
    // Scopes must end in reverse order of creation for this to hold.
    activeScope = previous_;
}

ProviderContainer &ProviderScope::current()
{
    if (!activeScope)
        throw std::logic_error("No ProviderScope is active");
    return activeScope->container();
}

} // namespace orvo::graph
