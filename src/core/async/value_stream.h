#pragma once

#include "core/async/subscription.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvo {

// A stream with a current value: a new subscriber receives the current value
// first (when there is one), then every value added after it.
template <typename T>
class ValueStream {
public:
    using Listener = std::function<void(const T &)>;

    ValueStream() : state_(std::make_shared<State>()) {}
    explicit ValueStream(T initial) : ValueStream() { state_->value = std::move(initial); }
    ValueStream(const ValueStream &) = delete;
    ValueStream &operator=(const ValueStream &) = delete;

    const std::optional<T> &current() const { return state_->value; }
    bool hasValue() const { return state_->value.has_value(); }
    // The current value; only valid when hasValue().
    const T &value() const { return *state_->value; }

    void add(T value)
    {
        state_->value = std::move(value);
        // Listeners may subscribe or cancel while being called: iterate over a
        // snapshot of ids and skip the ones that are gone by then.
        std::vector<std::uint64_t> ids;
        ids.reserve(state_->listeners.size());
        for (const auto &entry : state_->listeners)
            ids.push_back(entry.first);
        const T current = *state_->value;
        auto keepAlive = state_;
        for (auto id : ids) {
            auto it = keepAlive->listeners.find(id);
            if (it == keepAlive->listeners.end())
                continue;
            auto listener = it->second;
            listener(current);
        }
    }

    [[nodiscard]] Subscription subscribe(Listener listener)
    {
        const auto id = state_->nextId++;
        state_->listeners.emplace(id, listener);
        if (state_->value) {
            const T current = *state_->value;
            listener(current);
        }
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock())
                state->listeners.erase(id);
        });
    }

    std::size_t subscriberCount() const { return state_->listeners.size(); }

private:
    struct State {
        std::optional<T> value;
        std::map<std::uint64_t, Listener> listeners;
        std::uint64_t nextId = 0;
    };
    std::shared_ptr<State> state_;
};

} // namespace orvo
