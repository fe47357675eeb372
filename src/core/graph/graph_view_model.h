#pragma once

#include "core/async/subscription.h"
#include "core/graph/provider_container.h"
#include "core/graph/provider_scope.h"

#include <QObject>

#include <vector>

namespace orvo::graph {

// Base of the C++ view models that QML binds to: subscribes to providers of
// the active scope and drops every subscription with the view model.
class GraphViewModel : public QObject {
    Q_OBJECT
public:
    explicit GraphViewModel(QObject *parent = nullptr);
    GraphViewModel(ProviderContainer &container, QObject *parent = nullptr);

protected:
    ProviderContainer &container() const { return *container_; }

    // Calls onChange with the provider's value now and after every change.
    template <typename P, typename F>
    void watch(const P &provider, F onChange)
    {
        subscriptions_.push_back(container_->listen(provider, std::move(onChange), true));
    }
    void clearWatches() { subscriptions_.clear(); }

private:
    ProviderContainer *container_;
    std::vector<Subscription> subscriptions_;
};

} // namespace orvo::graph
