#pragma once

#include <concepts>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace orvo {

// One field of a partial row: absent (the column is left alone) or present
// with a value. For a NULL-able column T is std::optional<U>, so a present
// value may itself be null and then writes NULL.
template <typename T> class Value {
public:
    Value() = default;

    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, Value> && std::constructible_from<T, U>)
        Value(U &&value)
        : value_(std::in_place, std::forward<U>(value))
    {
    }

    static Value absent() { return Value(); }

    bool present() const { return value_.has_value(); }
    const T &value() const
    {
        if (!value_)
            throw std::logic_error("Value::value() of an absent field");
        return *value_;
    }

    bool operator==(const Value &) const = default;

private:
    std::optional<T> value_;
};

} // namespace orvo
