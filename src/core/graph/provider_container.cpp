/*
 * Keeps one instance per key, picks overrides, and runs two work queues: refreshes, drained by
 * flush, and disposal checks, run later from the event loop. Both queues hold weak pointers, so
 * queued work does not keep an instance alive. Work added while either is draining is picked up by
 * the same loop.
 */
#include "core/graph/provider_container.h"

#include "core/utils/log_categories.h"

#include <QDebug>
#include <QMetaObject>

namespace orvo::graph {

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : overrides_(std::move(overrides))
{
}

ProviderContainer::~ProviderContainer()
{
    // The map is emptied and all elements are detached before the first is disposed, so no dispose
    // step finds an instance here.
    auto elements = std::move(elements_);
    elements_.clear();
    for (auto &entry : elements)
        entry.second->detachFromContainer();
    for (auto &entry : elements)
        entry.second->dispose();
}

const Override *ProviderContainer::findOverride(const ProviderKey &key) const
{
    // An exact argument match wins at once; otherwise the last entry without an argument applies.
    const Override *familyWide = nullptr;
    for (const auto &candidate : overrides_) {
        if (candidate.definition != key.definition)
            continue;
        if (!candidate.arg)
            familyWide = &candidate;
        else if (key.arg && candidate.arg->equals(*key.arg))
            return &candidate;
    }
    return familyWide;
}

void ProviderContainer::scheduleDisposeCheck(ElementBase &element)
{
    if (!element.autoDispose() || element.hasListeners())
        return;
    disposeCandidates_.push_back(element.weak_from_this());
    if (disposeScheduled_)
        return;
    disposeScheduled_ = true;
    // Deferred so that a rebuild which drops and re-watches a provider, or a
    // one-off read, does not tear the instance down in between.
    QMetaObject::invokeMethod(&context_, [this] { runDisposeChecks(); }, Qt::QueuedConnection);
}

void ProviderContainer::runDisposeChecks()
{
    disposeScheduled_ = false;
    while (!disposeCandidates_.empty()) {
        auto candidates = std::move(disposeCandidates_);
        disposeCandidates_.clear();
        for (auto &weak : candidates) {
            auto element = weak.lock();
            if (!element || element->isDisposed() || element->hasListeners())
                continue;
            auto it = elements_.find(element->key());
            // The key may by now belong to a newer instance, which must stay.
            if (it == elements_.end() || it->second != element)
                continue;
            // Erased first, so a lookup made during dispose cannot return the dying instance.
            elements_.erase(it);
            element->dispose();
        }
    }
}

void ProviderContainer::enqueueRefresh(ElementBase &element)
{
    if (queued_.insert(&element).second)
        refreshQueue_.push_back(element.weak_from_this());
}

void ProviderContainer::flush()
{
    // A nested call returns at once; the outer loop handles what it queued.
    if (flushing_)
        return;
    flushing_ = true;
    while (!refreshQueue_.empty()) {
        auto weak = refreshQueue_.front();
        refreshQueue_.pop_front();
        auto element = weak.lock();
        if (!element)
            continue;
        // Unmarked before the build, so that the element can be queued again while it rebuilds.
        queued_.erase(element.get());
        if (element->isDisposed())
            continue;
        try {
            element->ensureBuilt();
        } catch (const std::exception &e) {
            qCWarning(graphLog).noquote()
                << "[Graph] rebuilding" << QString::fromStdString(element->name())
                << "failed:" << e.what();
        }
        element->notifySubscribers();
    }
    queued_.clear();
    flushing_ = false;
}

} // namespace orvo::graph
