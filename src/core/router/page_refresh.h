#pragma once

#include "core/graph/provider_container.h"
#include "core/router/shown_page.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>

namespace orvo {

// Pull-to-refresh of one page: reads a provider again and is `running` until
// its new value is there. Errors are the page's to show (it watches the
// provider). It belongs to the page's view model, whose child it is.
class PageRefresh : public QObject {
    Q_OBJECT
public:
    PageRefresh(QObject *viewModel, graph::ProviderContainer &container);

    bool running() const { return running_; }

    // Does nothing while a refresh is running.
    template <typename P> void start(const P &provider)
    {
        if (!running_)
            run(provider);
    }
    // The page no longer shows what was being refreshed (another search):
    // the flag drops now and the running refresh's end changes nothing.
    void stop();

signals:
    void runningChanged();

private:
    template <typename P> QCoro::Task<> run(P provider);
    void setRunning(bool running);

    graph::ProviderContainer *container_;
    bool running_ = false;
    // Tells a refresh that resumes whether it is still the latest one.
    int refreshes_ = 0;
};

template <typename P> QCoro::Task<> PageRefresh::run(P provider)
{
    const ShownPage page(this, *container_);
    graph::ProviderContainer &graph = *container_;
    const int refresh = ++refreshes_;
    setRunning(true);
    graph.invalidate(provider);
    try {
        co_await graph.readFuture(provider);
    } catch (const std::exception &) {
        // The page shows the error itself.
    }
    if (!page.stillShown() || refresh != refreshes_)
        co_return;
    setRunning(false);
}

} // namespace orvo
