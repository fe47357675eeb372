#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace orvo::graph {

// The state of an asynchronous value: loading, failed or holding data. A
// reload keeps the previous data (or error) readable while loading.
template <typename T>
class AsyncValue {
public:
    enum class Status { Loading, Error, Data };

    static AsyncValue loading() { return AsyncValue(Status::Loading); }
    static AsyncValue data(T value)
    {
        AsyncValue v(Status::Data);
        v.value_ = std::move(value);
        return v;
    }
    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue v(Status::Error);
        v.error_ = std::move(error);
        return v;
    }
    // Loading again, keeping what was known before.
    AsyncValue reloading() const
    {
        AsyncValue v = *this;
        v.status_ = Status::Loading;
        return v;
    }

    Status status() const { return status_; }
    bool isLoading() const { return status_ == Status::Loading; }
    bool hasError() const { return status_ == Status::Error; }
    bool hasValue() const { return status_ == Status::Data; }

    // The data, when the state is data (or loading with previous data).
    const std::optional<T> &value() const { return value_; }
    // The data; throws the error when failed, and when still loading.
    const T &requireValue() const
    {
        if (status_ == Status::Error)
            std::rethrow_exception(error_);
        if (!value_)
            throw std::logic_error("AsyncValue is still loading");
        return *value_;
    }
    std::exception_ptr error() const { return status_ == Status::Error ? error_ : nullptr; }
    // The error's message, for display.
    QString errorText() const
    {
        if (!error_)
            return {};
        try {
            std::rethrow_exception(error_);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("Unknown error");
        }
    }

    template <typename OnData, typename OnError, typename OnLoading>
    auto when(OnData onData, OnError onError, OnLoading onLoading) const
    {
        switch (status_) {
        case Status::Data:
            return onData(*value_);
        case Status::Error:
            return onError(error_);
        case Status::Loading:
            break;
        }
        return onLoading();
    }

private:
    explicit AsyncValue(Status status) : status_(status) {}

    Status status_;
    std::optional<T> value_;
    std::exception_ptr error_;
};

} // namespace orvo::graph
