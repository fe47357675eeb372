/*
 * Gives provider instances value identity for use as hash map keys: a definition address plus an
 * optional, type-erased argument. Equality and hash must agree, or one argument could end up with
 * two instances.
 */
#pragma once

#include <QHash>

#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>

namespace orvo::graph {

namespace detail {
template <typename A>
concept QtHashable = requires(const A &a) { qHash(a, std::size_t{0}); };

template <typename A>
std::size_t hashArg(const A &a)
{
    // qHash wins where both exist; a type with neither does not compile.
    if constexpr (QtHashable<A>)
        return qHash(a, std::size_t{0});
    else
        return std::hash<A>{}(a);
}
} // namespace detail

// A family argument, compared by value.
class ArgBase {
public:
    virtual ~ArgBase() = default;
    virtual bool equals(const ArgBase &other) const = 0;
    virtual std::size_t hash() const = 0;
};

template <typename A>
class Arg final : public ArgBase {
public:
    explicit Arg(A value) : value(std::move(value)) {}
    bool equals(const ArgBase &other) const override
    {
        // An argument of another type gives a null pointer here and so compares unequal.
        auto *o = dynamic_cast<const Arg<A> *>(&other);
        return o && o->value == value;
    }
    std::size_t hash() const override { return detail::hashArg(value); }

    A value;
};

// What identifies one provider instance: its definition and, for a member of
// a family, the argument.
struct ProviderKey {
    const void *definition = nullptr;
    std::shared_ptr<const ArgBase> arg;

    bool operator==(const ProviderKey &other) const
    {
        if (definition != other.definition)
            return false;
        // With one argument missing the keys differ; with both missing the definition alone
        // decides.
        if (!arg || !other.arg)
            return !arg && !other.arg;
        return arg->equals(*other.arg);
    }
};

struct ProviderKeyHash {
    std::size_t operator()(const ProviderKey &key) const
    {
        const auto base = std::hash<const void *>{}(key.definition);
        // A key without an argument hashes by its address alone.
        return key.arg ? base ^ (key.arg->hash() + 0x9e3779b97f4a7c15ULL + (base << 6) + (base >> 2))
                       : base;
    }
};

} // namespace orvo::graph
