#pragma once

#include "core/graph/provider_container.h"
#include "core/router/app_router.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace orvo {

// Whether a page is still shown after an await: its view model still
// exists and the router that showed it is still the current one (signing
// in or out replaces every page). Take it before the await.
class ShownPage {
public:
    ShownPage(QObject *viewModel, graph::ProviderContainer &container);

    bool stillShown() const;

private:
    QPointer<QObject> viewModel_;
    graph::ProviderContainer *container_;
    std::weak_ptr<AppRouter> router_;
};

} // namespace orvo
