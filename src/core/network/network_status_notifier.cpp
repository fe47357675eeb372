/*
 * Keeps an offline flag: it starts as false, takes the result of a one-off check and then follows
 * the monitor's change reports.
 */
#include "core/network/network_status_notifier.h"

#include "core/network/network_status_system_monitor.h"

namespace orvo {

NetworkStatusNotifier::NetworkStatusNotifier(std::shared_ptr<NetworkStatusMonitor> monitor)
    : StateNotifier(false), monitor_(std::move(monitor))
{
    watchConnectivity();
}

QCoro::Task<> NetworkStatusNotifier::watchConnectivity()
{
    // Taken before the wait: the notifier may be destroyed meanwhile, and then no member may be
    // touched after it. The local weak pointer lives in the coroutine's frame and can still be
    // asked.
    std::weak_ptr<bool> alive = alive_;
    const ConnectionKinds initial = co_await monitor_->checkConnectivity();
    if (alive.expired())
        co_return;
    showKinds(initial);
    subscription_ =
        monitor_->onConnectivityChanged([this](const ConnectionKinds &kinds) { showKinds(kinds); });
}

void NetworkStatusNotifier::showKinds(const ConnectionKinds &kinds)
{
    // A `none` anywhere in the list means offline; an empty list counts as online.
    const bool offline = kinds.contains(ConnectionKind::none);
    if (offline != state())
        setState(offline);
}

const graph::Provider<std::shared_ptr<NetworkStatusMonitor>> networkStatusMonitorProvider(
    [](graph::Ref &) -> std::shared_ptr<NetworkStatusMonitor> {
        return std::make_shared<NetworkStatusSystemMonitor>();
    },
    {.name = "networkStatusMonitorProvider"});

const graph::StateNotifierProvider<NetworkStatusNotifier> networkStatusProvider(
    [](graph::Ref &ref) {
        return std::make_shared<NetworkStatusNotifier>(ref.watch(networkStatusMonitorProvider));
    },
    {.name = "networkStatusProvider"});

} // namespace orvo
