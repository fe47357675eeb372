/*
 * Turns provider definitions into live graph instances. A handle pairs a body with a key; the
 * container looks the key up, or creates an element holding the body or its override, and has it
 * built before reading. The element runs the body with a Ref, which carries the build's generation
 * so that work left over from an older build can be recognised. Value and notifier elements store
 * an exception and rethrow it on access, while future and stream elements turn it into an
 * AsyncValue error.
 */
#pragma once

#include "core/async/async_event.h"
#include "core/async/value_stream.h"
#include "core/graph/async_value.h"
#include "core/graph/element.h"
#include "core/graph/provider_container.h"
#include "core/graph/state_notifier.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvo::graph {

// What a provider body uses to reach the rest of the graph.
class Ref {
public:
    // Holds the element weakly, so a coroutine that keeps its Ref does not keep the instance
    // alive.
    Ref(std::weak_ptr<ElementBase> element, std::uint64_t generation)
        : element_(std::move(element)), generation_(generation)
    {
    }

    // Depends on the provider: this one is rebuilt when that one changes.
    template <typename P>
    typename P::Watched watch(const P &provider);
    // A one-off read, without depending.
    template <typename P>
    typename P::Watched read(const P &provider) { return container().read(provider); }
    template <typename P>
    auto readNotifier(const P &provider) { return container().readNotifier(provider); }
    // Depends on a future provider and awaits its data.
    template <typename P>
    auto watchFuture(const P &provider) -> QCoro::Task<typename P::ValueType>;
    // Calls listener on every change of the provider until this build ends.
    template <typename P, typename F>
    void listen(const P &provider, F listener);
    template <typename P>
    void invalidate(const P &provider) { container().invalidate(provider); }
    void invalidateSelf()
    {
        // A Ref left from an older build does nothing here: one made for generation 3 is ignored
        // once the element is at 4. A detached element has no container and so no queue to flush.
        if (auto self = element_.lock(); self && self->generation() == generation_) {
            self->invalidate();
            if (self->container())
                self->container()->flush();
        }
    }
    // Runs when this build is invalidated or the instance is disposed.
    void onDispose(std::function<void()> callback) { current().addDisposeCallback(std::move(callback)); }
    // Whether the build this Ref belongs to is still the current one.
    bool mounted() const
    {
        auto self = element_.lock();
        // An invalidated build already counts as unmounted, even before the next one starts.
        return self && !self->isDisposed() && self->generation() == generation_ && !self->isDirty();
    }
    ProviderContainer &container() const
    {
        auto *c = current().container();
        if (!c)
            throw std::logic_error("Provider used after its container was destroyed");
        return *c;
    }

private:
    ElementBase &current() const
    {
        auto self = element_.lock();
        if (!self)
            throw std::logic_error("Provider used after it was disposed");
        return *self;
    }

    std::weak_ptr<ElementBase> element_;
    std::uint64_t generation_;
};

struct ProviderOptions {
    std::string name = "provider";
    bool autoDispose = false;
};

namespace detail {

// Copies of a handle share one Def and hence one key, while two handles made separately differ
// even with equal bodies.
template <typename E>
class ProviderHandle {
public:
    using Element = E;
    using Body = typename E::Body;

    explicit ProviderHandle(Body body, ProviderOptions options = {})
        : def_(std::make_shared<Def>(Def{std::move(body), options.autoDispose, options.name})),
          key_{def_.get(), nullptr}
    {
    }
    // A member of a family: identity comes from the family and the argument.
    ProviderHandle(Body body, ProviderKey key, bool autoDispose, std::string name)
        : def_(std::make_shared<Def>(Def{std::move(body), autoDispose, std::move(name)})),
          key_(std::move(key))
    {
    }

    const ProviderKey &key() const { return key_; }
    const Body &body() const { return def_->body; }
    bool autoDispose() const { return def_->autoDispose; }
    const std::string &name() const { return def_->name; }

private:
    struct Def {
        Body body;
        bool autoDispose;
        std::string name;
    };
    // Must stay declared before key_, which the first constructor fills from def_.get().
    std::shared_ptr<const Def> def_;
    ProviderKey key_;
};

template <typename T>
class ValueElement final : public ElementBase {
public:
    using Body = std::function<T(Ref &)>;
    ValueElement(ProviderContainer &c, ProviderKey k, bool autoDispose, std::string name, Body body)
        : ElementBase(c, std::move(k), autoDispose, std::move(name)), body_(std::move(body))
    {
    }
    // Valid only after a build, which read and watch ensure first. A failed build rethrows its
    // exception on each call until a later build succeeds.
    const T &value() const
    {
        if (error_)
            std::rethrow_exception(error_);
        return *value_;
    }

protected:
    void performBuild() override
    {
        Ref ref(weak_from_this(), generation());
        try {
            value_ = body_(ref);
            error_ = nullptr;
        } catch (...) {
            value_.reset();
            error_ = std::current_exception();
        }
    }

private:
    Body body_;
    std::optional<T> value_;
    std::exception_ptr error_;
};

template <typename T>
class FutureElement;

// Detached: publishes the outcome of one build of a future provider unless a
// newer build superseded it meanwhile.
template <typename T>
QCoro::Task<> completeFuture(QCoro::Task<T> task, std::weak_ptr<FutureElement<T>> element,
                             std::uint64_t generation)
{
    AsyncValue<T> outcome = AsyncValue<T>::loading();
    try {
        outcome = AsyncValue<T>::data(co_await std::move(task));
    } catch (...) {
        outcome = AsyncValue<T>::error(std::current_exception());
    }
    if (auto e = element.lock())
        e->complete(generation, std::move(outcome));
}

template <typename T>
class FutureElement final : public ElementBase {
public:
    using Body = std::function<QCoro::Task<T>(Ref)>;
    FutureElement(ProviderContainer &c, ProviderKey k, bool autoDispose, std::string name, Body body)
        : ElementBase(c, std::move(k), autoDispose, std::move(name)), body_(std::move(body))
    {
    }
    const AsyncValue<T> &state() const { return state_; }
    AsyncEvent &settled() { return settled_; }

    void complete(std::uint64_t generation, AsyncValue<T> outcome)
    {
        // Say build 3 is still running when build 4 starts: its outcome arrives with 3, no longer
        // matches and is dropped. The dirty check covers the time between invalidation and
        // rebuild.
        if (generation != this->generation() || isDirty() || isDisposed())
            return;
        state_ = std::move(outcome);
        settled_.fire();
        // A QCoro task starts running at once, so a body that never suspends finishes inside
        // performBuild; whoever asked for that build reads the state afterwards, so no notice is
        // needed.
        if (!isBuilding())
            notifyChanged();
    }

protected:
    void performBuild() override
    {
        // Plain loading while there has been no answer yet; otherwise reloading() derives the new
        // state from the old one, so a page can keep its content.
        state_ = state_.isLoading() && !state_.value() ? AsyncValue<T>::loading() : state_.reloading();
        const auto generation = this->generation();
        auto self = std::static_pointer_cast<FutureElement<T>>(shared_from_this());
        try {
            // Dropping the task object does not stop the coroutine, which QCoro keeps running
            // detached. The coroutine receives self as a weak pointer.
            auto runner = completeFuture<T>(body_(Ref(self, generation)), self, generation);
        } catch (...) {
            // Reached when the body throws before it returns a task; errors inside the task are
            // handled by completeFuture.
            complete(generation, AsyncValue<T>::error(std::current_exception()));
        }
    }
    // Wakes whoever awaits the outdated computation, so that they await the new one.
    void onInvalidated() override { settled_.fire(); }

private:
    Body body_;
    AsyncValue<T> state_ = AsyncValue<T>::loading();
    AsyncEvent settled_;
};

template <typename T>
class StreamElement final : public ElementBase {
public:
    using Body = std::function<ValueStream<T> &(Ref &)>;
    StreamElement(ProviderContainer &c, ProviderKey k, bool autoDispose, std::string name, Body body)
        : ElementBase(c, std::move(k), autoDispose, std::move(name)), body_(std::move(body))
    {
    }
    const AsyncValue<T> &state() const { return state_; }

protected:
    void performBuild() override
    {
        Ref ref(weak_from_this(), generation());
        state_ = state_.isLoading() && !state_.value() ? AsyncValue<T>::loading() : state_.reloading();
        try {
            auto &stream = body_(ref);
            // The callback holds a bare this, so releaseBuild has to cancel the subscription
            // before the element goes.
            subscription_ = stream.subscribe([this](const T &value) {
                state_ = AsyncValue<T>::data(value);
                if (!isBuilding())
                    notifyChanged();
            });
        } catch (...) {
            state_ = AsyncValue<T>::error(std::current_exception());
        }
    }
    void releaseBuild() override { subscription_.cancel(); }

private:
    Body body_;
    AsyncValue<T> state_ = AsyncValue<T>::loading();
    Subscription subscription_;
};

template <typename N>
class NotifierElement final : public ElementBase {
public:
    using Body = std::function<std::shared_ptr<N>(Ref &)>;
    NotifierElement(ProviderContainer &c, ProviderKey k, bool autoDispose, std::string name, Body body)
        : ElementBase(c, std::move(k), autoDispose, std::move(name)), body_(std::move(body))
    {
    }
    // Covers an element freed without being disposed. After an earlier releaseBuild, this run
    // finds notifier_ empty and has nothing to detach.
    ~NotifierElement() override { releaseBuild(); }
    const std::shared_ptr<N> &notifier() const
    {
        if (error_)
            std::rethrow_exception(error_);
        return notifier_;
    }

protected:
    void performBuild() override
    {
        Ref ref(weak_from_this(), generation());
        try {
            notifier_ = body_(ref);
            error_ = nullptr;
            // Attached only after the body returns, so state set while the notifier is being
            // created raises no change.
            notifier_->attach([this] { notifyChanged(); });
        } catch (...) {
            notifier_.reset();
            error_ = std::current_exception();
        }
    }
    void releaseBuild() override
    {
        // Others may still hold the notifier through notifierOf. Detaching unmounts it, so their
        // later setState calls are ignored, and drops the callback that points at this element.
        if (notifier_)
            notifier_->detach();
        notifier_.reset();
    }

private:
    Body body_;
    std::shared_ptr<N> notifier_;
    std::exception_ptr error_;
};

} // namespace detail

// A computed value (often a service object).
template <typename T>
class Provider : public detail::ProviderHandle<detail::ValueElement<T>> {
public:
    using detail::ProviderHandle<detail::ValueElement<T>>::ProviderHandle;
    using Element = detail::ValueElement<T>;
    using Body = typename Element::Body;
    using Watched = T;
    template <typename A>
    using FamilyBody = std::function<T(Ref &, const A &)>;

    static Watched get(Element &e) { return e.value(); }
    template <typename A>
    static Body bind(FamilyBody<A> body, A arg)
    {
        // Stores the argument in the closure, so a family member has the same Body type as a
        // standalone provider and can be rebuilt without the family.
        return [body = std::move(body), arg = std::move(arg)](Ref &ref) { return body(ref, arg); };
    }
};

// An asynchronous value: loading, then data or error. The body takes its Ref
// (and a family's argument) by value, as it may outlive the call.
template <typename T>
class FutureProvider : public detail::ProviderHandle<detail::FutureElement<T>> {
public:
    using detail::ProviderHandle<detail::FutureElement<T>>::ProviderHandle;
    using Element = detail::FutureElement<T>;
    using Body = typename Element::Body;
    using ValueType = T;
    using Watched = AsyncValue<T>;
    template <typename A>
    using FamilyBody = std::function<QCoro::Task<T>(Ref, A)>;

    static Watched get(Element &e) { return e.state(); }
    template <typename A>
    static Body bind(FamilyBody<A> body, A arg)
    {
        // arg is copied on every call: the coroutine takes its own, and a rebuild needs the stored
        // one again.
        return [body = std::move(body), arg = std::move(arg)](Ref ref) { return body(std::move(ref), arg); };
    }
};

// The latest value of a ValueStream owned elsewhere.
template <typename T>
class StreamProvider : public detail::ProviderHandle<detail::StreamElement<T>> {
public:
    using detail::ProviderHandle<detail::StreamElement<T>>::ProviderHandle;
    using Element = detail::StreamElement<T>;
    using Body = typename Element::Body;
    using Watched = AsyncValue<T>;
    template <typename A>
    using FamilyBody = std::function<ValueStream<T> &(Ref &, const A &)>;

    static Watched get(Element &e) { return e.state(); }
    template <typename A>
    static Body bind(FamilyBody<A> body, A arg)
    {
        // The return type is spelled out because a deduced one would drop the reference and yield
        // a stream by value.
        return [body = std::move(body), arg = std::move(arg)](Ref &ref) -> ValueStream<T> & {
            return body(ref, arg);
        };
    }
};

// A notifier whose state is the watched value.
template <typename N>
class StateNotifierProvider : public detail::ProviderHandle<detail::NotifierElement<N>> {
public:
    using detail::ProviderHandle<detail::NotifierElement<N>>::ProviderHandle;
    using Element = detail::NotifierElement<N>;
    using Body = typename Element::Body;
    using Watched = typename N::StateType;
    template <typename A>
    using FamilyBody = std::function<std::shared_ptr<N>(Ref &, const A &)>;

    static Watched get(Element &e) { return e.notifier()->state(); }
    static std::shared_ptr<N> notifierOf(Element &e) { return e.notifier(); }
    template <typename A>
    static Body bind(FamilyBody<A> body, A arg)
    {
        return [body = std::move(body), arg = std::move(arg)](Ref &ref) { return body(ref, arg); };
    }
};

// A plain mutable value.
template <typename T>
class StateProvider : public StateNotifierProvider<StateController<T>> {
public:
    using Body = typename StateNotifierProvider<StateController<T>>::Body;
    using InitialBody = std::function<T(Ref &)>;

    explicit StateProvider(InitialBody initial, ProviderOptions options = {})
        : StateNotifierProvider<StateController<T>>(wrap(std::move(initial)), std::move(options))
    {
    }

private:
    static Body wrap(InitialBody initial)
    {
        // Each build runs initial again and makes a fresh controller, so a rebuild discards
        // whatever value had been set.
        return [initial = std::move(initial)](Ref &ref) {
            return std::make_shared<StateController<T>>(initial(ref));
        };
    }
};

// One provider per argument, arguments compared by value.
template <typename P, typename A>
class Family {
public:
    using Body = typename P::template FamilyBody<A>;
    using Member = P;

    explicit Family(Body body, ProviderOptions options = {})
        : def_(std::make_shared<Def>(Def{std::move(body), options.autoDispose, options.name}))
    {
    }

    // Each call makes a new handle, but its key points at the family's Def and an equal argument.
    // Two calls with 7 therefore reach the same instance, and a call with 8 another.
    P operator()(A arg) const
    {
        ProviderKey key{def_.get(), std::make_shared<Arg<A>>(arg)};
        return P(P::bind(def_->body, std::move(arg)), std::move(key), def_->autoDispose, def_->name);
    }
    const void *definition() const { return def_.get(); }

private:
    struct Def {
        Body body;
        bool autoDispose;
        std::string name;
    };
    std::shared_ptr<const Def> def_;
};

template <typename P>
Override overrideWith(const P &provider, typename P::Body body)
{
    // The std::any has to hold exactly P::Body, as elementFor casts it back to that type and
    // throws on a mismatch. For a family member the copied argument limits the override to that
    // member.
    return Override{provider.key().definition, provider.key().arg,
                    [body = std::move(body)](const ProviderKey &) { return std::any(body); }};
}

template <typename T>
Override overrideWithValue(const Provider<T> &provider, T value)
{
    return overrideWith(provider, typename Provider<T>::Body([value](Ref &) { return value; }));
}

template <typename P, typename A>
Override overrideWith(const Family<P, A> &family, typename Family<P, A>::Body body)
{
    // A null argument makes the override apply to the whole family. The cast relies on the
    // definition having matched: such keys come from Family::operator(), which always sets an
    // Arg<A>.
    return Override{family.definition(), nullptr, [body = std::move(body)](const ProviderKey &key) {
                        const auto &arg = static_cast<const Arg<A> &>(*key.arg);
                        return std::any(P::bind(body, arg.value));
                    }};
}

// ---- template definitions ----

template <typename P>
std::shared_ptr<typename P::Element> ProviderContainer::elementFor(const P &provider)
{
    using Element = typename P::Element;
    // Overrides are consulted only when an instance is created. The cast holds because a
    // definition's address belongs to one provider type.
    if (auto it = elements_.find(provider.key()); it != elements_.end())
        return std::static_pointer_cast<Element>(it->second);
    typename P::Body body = provider.body();
    if (const auto *replacement = findOverride(provider.key()))
        body = std::any_cast<typename P::Body>(replacement->makeBody(provider.key()));
    auto element = std::make_shared<Element>(*this, provider.key(), provider.autoDispose(),
                                             provider.name(), std::move(body));
    // Registered before any build, so a lookup during the build finds this instance instead of
    // making a second one.
    elements_.emplace(provider.key(), element);
    // Nothing listens yet, so an autoDispose instance created by a one-off read goes in a later
    // event loop pass unless a listener arrives first.
    scheduleDisposeCheck(*element);
    return element;
}

template <typename P>
typename P::Watched ProviderContainer::read(const P &provider)
{
    auto element = elementFor(provider);
    element->ensureBuilt();
    return P::get(*element);
}

template <typename P>
auto ProviderContainer::readNotifier(const P &provider)
    -> decltype(P::notifierOf(std::declval<typename P::Element &>()))
{
    auto element = elementFor(provider);
    element->ensureBuilt();
    return P::notifierOf(*element);
}

namespace detail {
template <typename T>
QCoro::Task<T> awaitFuture(std::weak_ptr<FutureElement<T>> weak)
{
    // Invalidation also fires settled, so waking does not prove there is an answer. Each round
    // locks the element afresh, rebuilds it if needed and waits again while it is loading.
    while (true) {
        auto element = weak.lock();
        if (!element || element->isDisposed())
            throw std::logic_error("Provider disposed while awaited");
        element->ensureBuilt();
        const auto &state = element->state();
        if (!state.isLoading())
            co_return state.requireValue();
        auto &settled = element->settled();
        // Releases the instance for the wait, so a waiter alone does not keep it alive.
        element.reset();
        co_await settled;
    }
}
} // namespace detail

template <typename P>
auto ProviderContainer::readFuture(const P &provider) -> QCoro::Task<typename P::ValueType>
{
    // Not a coroutine itself: the lookup is finished before returning, so the provider argument
    // need not outlive the call.
    return detail::awaitFuture<typename P::ValueType>(elementFor(provider));
}

template <typename P, typename F>
Subscription ProviderContainer::listen(const P &provider, F listener, bool fireImmediately)
{
    auto element = elementFor(provider);
    std::weak_ptr<typename P::Element> weak = element;
    // Registered first, so the element already has its subscriber while it builds. The subscriber
    // captures it weakly because it is stored inside the element, and a shared pointer would form
    // a cycle. It also keeps its own copy of listener, separate from the one called below.
    const auto id = element->addSubscriber([weak, listener]() mutable {
        if (auto e = weak.lock())
            listener(P::get(*e));
    });
    element->ensureBuilt();
    if (fireImmediately)
        listener(P::get(*element));
    return Subscription([weak, id] {
        if (auto e = weak.lock())
            e->removeSubscriber(id);
    });
}

template <typename P>
void ProviderContainer::invalidate(const P &provider)
{
    auto it = elements_.find(provider.key());
    if (it == elements_.end())
        return;
    // A copy, since invalidating may run callbacks that change the map.
    auto element = it->second;
    element->invalidate();
    flush();
}

template <typename P>
typename P::Watched Ref::watch(const P &provider)
{
    auto &self = current();
    auto dependency = container().elementFor(provider);
    // A Ref from an older build may still read, but adds no dependency to the current build. The
    // dependency is recorded before get, which can rethrow its error, so this provider is rebuilt
    // once the failed one changes.
    if (self.generation() == generation_)
        self.addDependency(*dependency);
    dependency->ensureBuilt();
    return P::get(*dependency);
}

template <typename P>
auto Ref::watchFuture(const P &provider) -> QCoro::Task<typename P::ValueType>
{
    auto &self = current();
    auto dependency = container().elementFor(provider);
    if (self.generation() == generation_)
        self.addDependency(*dependency, true);
    return detail::awaitFuture<typename P::ValueType>(dependency);
}

template <typename P, typename F>
void Ref::listen(const P &provider, F listener)
{
    // The shared pointer gives the callback a copyable capture, which std::function requires. The
    // listener is not called for the current value, only from the first change on.
    auto subscription = std::make_shared<Subscription>(container().listen(provider, std::move(listener)));
    onDispose([subscription] { subscription->cancel(); });
}

} // namespace orvo::graph
