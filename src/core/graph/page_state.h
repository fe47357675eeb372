#pragma once

#include "core/graph/async_value.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// What a page shows for the value it waits for: a spinner, the error, its
// not-found message or its content. `refreshing` says that a refresh the
// listener asked for is running while the page stays as it is.
struct PageState {
    Q_GADGET
    QML_VALUE_TYPE(pageState)
    Q_PROPERTY(orvo::PageState::Status status MEMBER status)
    Q_PROPERTY(QString errorText MEMBER errorText)
    Q_PROPERTY(bool refreshing MEMBER refreshing)

public:
    enum Status { Loading, Error, NotFound, Ready };
    Q_ENUM(Status)

    Status status = Loading;
    QString errorText;
    bool refreshing = false;

    bool operator==(const PageState &other) const = default;

    static PageState error(QString text) { return {Error, std::move(text), false}; }
    PageState withRefreshing(bool running) const
    {
        PageState state = *this;
        state.refreshing = running;
        return state;
    }
};

// The enum's values in QML (PageState.Ready, ...): a value type's own name
// is lower case and cannot carry them.
namespace PageStateForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(orvo::PageState)
QML_NAMED_ELEMENT(PageState)
} // namespace PageStateForeign

namespace detail {
template <typename T> bool isFound(const T &)
{
    return true;
}
template <typename T> bool isFound(const std::optional<T> &value)
{
    return value.has_value();
}
} // namespace detail

// The page state of an async value: the spinner until a first answer, then
// the answer; an absent value (an empty optional) is not found. A reload
// keeps what the page showed (content or not-found) until the new answer,
// and an error replaces it.
template <typename T> PageState pageStateOf(const graph::AsyncValue<T> &value)
{
    if (value.hasError())
        return PageState::error(value.errorText());
    if (!value.value())
        return {};
    return {detail::isFound(*value.value()) ? PageState::Ready : PageState::NotFound, {}, false};
}

} // namespace orvo
