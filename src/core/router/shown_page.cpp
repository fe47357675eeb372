/*
 * Keeps only a weak reference to the router and compares it by identity, so a destroyed router and
 * a replaced one both count as gone.
 */
#include "core/router/shown_page.h"

#include "core/router/app_router_provider.h"

namespace orvo {

ShownPage::ShownPage(QObject *viewModel, graph::ProviderContainer &container)
    : viewModel_(viewModel), container_(&container), router_(container.read(appRouterProvider))
{
}

bool ShownPage::stillShown() const
{
    if (!viewModel_)
        return false;
    const auto router = router_.lock();
    return router && router == container_->read(appRouterProvider);
}

} // namespace orvo
