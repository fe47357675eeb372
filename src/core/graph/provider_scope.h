#pragma once

#include "core/graph/provider_container.h"

#include <memory>
#include <vector>

namespace orvo::graph {

// The container of the running program (or of a test), reachable from the
// view models that QML creates. One scope is active at a time.
class ProviderScope {
public:
    explicit ProviderScope(std::vector<Override> overrides = {});
    ~ProviderScope();
    ProviderScope(const ProviderScope &) = delete;
    ProviderScope &operator=(const ProviderScope &) = delete;

    ProviderContainer &container() { return *container_; }
    // The active scope's container; throws when no scope is active.
    static ProviderContainer &current();

private:
    std::unique_ptr<ProviderContainer> container_;
    ProviderScope *previous_;
};

} // namespace orvo::graph
