/*
 * Keeps the running flag of a page's refresh and signals it only when it changes.
 */
#include "core/router/page_refresh.h"

namespace orvo {

PageRefresh::PageRefresh(QObject *viewModel, graph::ProviderContainer &container)
    : QObject(viewModel), container_(&container)
{
}

void PageRefresh::stop()
{
    // The new count makes a refresh still in progress end without touching the flag.
    ++refreshes_;
    setRunning(false);
}

void PageRefresh::setRunning(bool running)
{
    if (running == running_)
        return;
    running_ = running;
    emit runningChanged();
}

} // namespace orvo
