#pragma once

#include "core/graph/provider_key.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvo::graph {

class ProviderContainer;

// One live instance of a provider inside a container: its state, what it
// watches, who watches it and who listens to it.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(ProviderContainer &container, ProviderKey key, bool autoDispose, std::string name);
    virtual ~ElementBase();
    ElementBase(const ElementBase &) = delete;
    ElementBase &operator=(const ElementBase &) = delete;

    ProviderContainer *container() const { return container_; }
    const ProviderKey &key() const { return key_; }
    bool autoDispose() const { return autoDispose_; }
    const std::string &name() const { return name_; }
    std::uint64_t generation() const { return generation_; }
    bool isDirty() const { return dirty_; }
    bool isDisposed() const { return disposed_; }

    // Builds the state when it is missing or out of date.
    void ensureBuilt();
    // Marks this element and everything watching it out of date; runs the
    // dispose callbacks of the current build.
    void invalidate();
    // The state changed in place (a notifier, a future or a stream): watchers
    // go out of date and listeners are told.
    void notifyChanged();

    // With whenRebuilt, this element goes out of date only when the
    // dependency is rebuilt, not when its state changes in place (awaiting a
    // future depends on the computation, not on its completion).
    void addDependency(ElementBase &dependency, bool whenRebuilt = false);
    bool hasListeners() const
    {
        return !subscribers_.empty() || !dependents_.empty() || !rebuildDependents_.empty();
    }

    std::uint64_t addSubscriber(std::function<void()> callback);
    void removeSubscriber(std::uint64_t id);
    void notifySubscribers();

    void addDisposeCallback(std::function<void()> callback);

    // Final teardown: runs the dispose callbacks and drops the state.
    void dispose();
    void detachFromContainer() { container_ = nullptr; }

protected:
    virtual void performBuild() = 0;
    // Drops whatever the build produced that outlives it (subscriptions,
    // notifiers); the kept state stays readable.
    virtual void releaseBuild() {}
    // The state went out of date (before any rebuild).
    virtual void onInvalidated() {}
    bool isBuilding() const { return building_; }

private:
    void runDisposeCallbacks();

    ProviderContainer *container_;
    ProviderKey key_;
    bool autoDispose_;
    std::string name_;
    bool dirty_ = true;
    bool building_ = false;
    bool disposed_ = false;
    std::uint64_t generation_ = 0;
    std::set<ElementBase *> dependencies_;
    std::set<ElementBase *> dependents_;
    std::set<ElementBase *> rebuildDependents_;
    std::map<std::uint64_t, std::function<void()>> subscribers_;
    std::uint64_t nextSubscriberId_ = 0;
    std::vector<std::function<void()>> disposeCallbacks_;
};

} // namespace orvo::graph
