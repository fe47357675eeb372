/*
 * Follows the current router for QML and passes navigation calls on to it, relaying its changes as
 * locationChanged.
 */
#include "core/router/router_view_model.h"

#include "core/router/app_router_provider.h"

namespace orvo {

RouterViewModel::RouterViewModel(QObject *parent) : GraphViewModel(parent)
{
    watch(appRouterProvider, [this](std::shared_ptr<AppRouter> router) {
        // The old router can outlive the switch, so its signals are cut off first.
        if (router_)
            disconnect(router_.get(), nullptr, this, nullptr);
        router_ = std::move(router);
        connect(router_.get(), &AppRouter::changed, this, &RouterViewModel::locationChanged);
        emit currentChanged();
        // A new router brings its own location without having emitted changed to this object.
        emit locationChanged();
    });
}

void RouterViewModel::go(const QString &location)
{
    router_->go(location);
}

void RouterViewModel::push(const QString &location)
{
    router_->push(location);
}

void RouterViewModel::pop(const QString &fallback)
{
    // With nothing to close and an empty fallback, the page stays.
    if (router_->canPop())
        router_->pop();
    else if (!fallback.isEmpty())
        router_->go(fallback);
}

} // namespace orvo
