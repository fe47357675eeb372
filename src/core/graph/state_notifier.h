#pragma once

#include <functional>
#include <utility>

namespace orvo::graph {

// A holder of state whose changes notify the graph. Subclasses change the
// state through setState; once the provider drops the notifier (rebuild or
// disposal) it is unmounted and further changes are ignored.
template <typename S>
class StateNotifier {
public:
    using StateType = S;

    explicit StateNotifier(S initial) : state_(std::move(initial)) {}
    virtual ~StateNotifier() = default;
    StateNotifier(const StateNotifier &) = delete;
    StateNotifier &operator=(const StateNotifier &) = delete;

    const S &state() const { return state_; }
    bool mounted() const { return mounted_; }

    // Graph plumbing: called by the provider that owns the notifier.
    void attach(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void detach()
    {
        if (!mounted_)
            return;
        mounted_ = false;
        onChange_ = {};
        onDispose();
    }

protected:
    void setState(S state)
    {
        if (!mounted_)
            return;
        state_ = std::move(state);
        if (onChange_)
            onChange_();
    }
    virtual void onDispose() {}

private:
    S state_;
    bool mounted_ = true;
    std::function<void()> onChange_;
};

// The notifier of a state provider: a plain value anyone may set.
template <typename T>
class StateController : public StateNotifier<T> {
public:
    using StateNotifier<T>::StateNotifier;
    using StateNotifier<T>::setState;

    template <typename F>
    void update(F fn)
    {
        setState(fn(this->state()));
    }
};

} // namespace orvo::graph
