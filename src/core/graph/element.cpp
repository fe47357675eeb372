/*
 * Keeps one node of the provider graph current: invalidate() marks it and its watchers out of
 * date, and ensureBuilt() runs the build again when asked. Links are raw pointers held at both
 * ends, dependencies_ on the watching side and two dependent sets on the watched side, so teardown
 * has to cut both. Refreshing subscribers and checking for idle elements are handed to the
 * container.
 */
#include "core/graph/element.h"

#include "core/graph/provider_container.h"
#include "core/utils/log_categories.h"

#include <QDebug>

#include <stdexcept>

namespace orvo::graph {

ElementBase::ElementBase(ProviderContainer &container, ProviderKey key, bool autoDispose,
                         std::string name)
    : container_(&container), key_(std::move(key)), autoDispose_(autoDispose), name_(std::move(name))
{
}

ElementBase::~ElementBase() = default;

void ElementBase::ensureBuilt()
{
    if (!dirty_ || disposed_)
        return;
    if (building_)
        throw std::logic_error("Circular dependency while building provider " + name_);
    building_ = true;
    // Cleared before performBuild(), so an invalidate() during the build marks the element again
    // instead of being lost.
    dirty_ = false;
    ++generation_;
    // The old links stay in place during the build. If it watched A and B and now watches B and C,
    // only A is unlinked below.
    const auto previous = std::move(dependencies_);
    dependencies_.clear();
    releaseBuild();
    std::exception_ptr failure;
    try {
        performBuild();
    } catch (...) {
        // Held back until the old links are cleaned up, then rethrown.
        failure = std::current_exception();
    }
    building_ = false;
    // Dependencies of the previous build that this one no longer watches.
    for (auto *old : previous) {
        if (!dependencies_.contains(old)) {
            old->dependents_.erase(this);
            old->rebuildDependents_.erase(this);
            if (container_)
                container_->scheduleDisposeCheck(*old);
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void ElementBase::invalidate()
{
    if (dirty_ || disposed_)
        return;
    // Set before the walk, so an element reached by two paths is invalidated once and the
    // recursion ends.
    dirty_ = true;
    runDisposeCallbacks();
    onInvalidated();
    if (container_ && !subscribers_.empty())
        container_->enqueueRefresh(*this);
    auto dependents = dependents_;
    dependents.insert(rebuildDependents_.begin(), rebuildDependents_.end());
    for (auto *dependent : dependents)
        dependent->invalidate();
}

void ElementBase::notifyChanged()
{
    if (disposed_ || !container_)
        return;
    const auto dependents = dependents_;
    for (auto *dependent : dependents)
        dependent->invalidate();
    // The watchers are marked first, so they are already out of date when flush() runs.
    container_->enqueueRefresh(*this);
    container_->flush();
}

void ElementBase::addDependency(ElementBase &dependency, bool whenRebuilt)
{
    if (&dependency == this)
        throw std::logic_error("Provider " + name_ + " watches itself");
    dependencies_.insert(&dependency);
    if (whenRebuilt)
        dependency.rebuildDependents_.insert(this);
    else
        dependency.dependents_.insert(this);
}

std::uint64_t ElementBase::addSubscriber(std::function<void()> callback)
{
    const auto id = nextSubscriberId_++;
    subscribers_.emplace(id, std::move(callback));
    return id;
}

void ElementBase::removeSubscriber(std::uint64_t id)
{
    subscribers_.erase(id);
    if (container_)
        container_->scheduleDisposeCheck(*this);
}

void ElementBase::notifySubscribers()
{
    std::vector<std::uint64_t> ids;
    for (const auto &entry : subscribers_)
        ids.push_back(entry.first);
    // Keeps the element alive if a callback drops the last other reference to it.
    auto self = shared_from_this();
    for (auto id : ids) {
        auto it = subscribers_.find(id);
        if (it == subscribers_.end())
            continue;
        // A copy, because the callback may remove its own subscription while running.
        auto callback = it->second;
        try {
            callback();
        } catch (const std::exception &e) {
            qCWarning(graphLog).noquote()
                << "[Graph] listener of" << QString::fromStdString(name_) << "failed:" << e.what();
        }
    }
}

void ElementBase::addDisposeCallback(std::function<void()> callback)
{
    disposeCallbacks_.push_back(std::move(callback));
}

void ElementBase::runDisposeCallbacks()
{
    // Taken out first, so each callback runs once even when invalidate() is followed by dispose().
    auto callbacks = std::move(disposeCallbacks_);
    disposeCallbacks_.clear();
    for (auto &callback : callbacks)
        callback();
}

void ElementBase::dispose()
{
    if (disposed_)
        return;
    // Set first, so a dispose callback that calls invalidate() or notifyChanged() on this element
    // has no effect.
    disposed_ = true;
    runDisposeCallbacks();
    releaseBuild();
    for (auto *dependency : dependencies_) {
        dependency->dependents_.erase(this);
        dependency->rebuildDependents_.erase(this);
        if (container_)
            container_->scheduleDisposeCheck(*dependency);
    }
    dependencies_.clear();
    // Watchers hold raw pointers to this element and must forget them before it goes away.
    for (auto *dependent : dependents_)
        dependent->dependencies_.erase(this);
    for (auto *dependent : rebuildDependents_)
        dependent->dependencies_.erase(this);
    dependents_.clear();
    rebuildDependents_.clear();
    subscribers_.clear();
}

} // namespace orvo::graph
