#pragma once

#include "core/async/subscription.h"
#include "core/graph/element.h"
#include "core/graph/provider_key.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo::graph {

// Replaces the body of a provider, or of every member of a family.
struct Override {
    const void *definition = nullptr;
    std::shared_ptr<const ArgBase> arg; // set: one family member only
    std::function<std::any(const ProviderKey &)> makeBody;
};

// Owns the provider instances of one graph. Instances are created on first
// use; rebuilds are lazy and de-duplicated.
class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The current value (for future and stream providers: the AsyncValue).
    template <typename P>
    typename P::Watched read(const P &provider);
    // The notifier of a state-notifier or state provider.
    template <typename P>
    auto readNotifier(const P &provider) -> decltype(P::notifierOf(std::declval<typename P::Element &>()));
    // Awaits the data of a future provider; rethrows its error.
    template <typename P>
    auto readFuture(const P &provider) -> QCoro::Task<typename P::ValueType>;

    // Calls listener with the new value after every change; with
    // fireImmediately, also once now. Keeps the instance alive until cancelled.
    template <typename P, typename F>
    [[nodiscard]] Subscription listen(const P &provider, F listener, bool fireImmediately = false);

    template <typename P>
    void invalidate(const P &provider);
    // Whether an instance of the provider currently exists.
    template <typename P>
    bool exists(const P &provider) const { return elements_.contains(provider.key()); }

    template <typename P>
    std::shared_ptr<typename P::Element> elementFor(const P &provider);

    // Element plumbing.
    void scheduleDisposeCheck(ElementBase &element);
    void enqueueRefresh(ElementBase &element);
    void flush();

private:
    const Override *findOverride(const ProviderKey &key) const;
    void runDisposeChecks();

    std::vector<Override> overrides_;
    std::unordered_map<ProviderKey, std::shared_ptr<ElementBase>, ProviderKeyHash> elements_;
    std::deque<std::weak_ptr<ElementBase>> refreshQueue_;
    std::unordered_set<ElementBase *> queued_;
    bool flushing_ = false;
    std::vector<std::weak_ptr<ElementBase>> disposeCandidates_;
    bool disposeScheduled_ = false;
    QObject context_;
};

} // namespace orvo::graph
