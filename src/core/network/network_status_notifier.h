#pragma once

#include "core/graph/graph.h"
#include "core/network/network_status_monitor.h"

#include <memory>

namespace orvo {

// True while the machine has no network connection at all. Watchers are
// told only when that changes; requests are never blocked by it.
class NetworkStatusNotifier : public graph::StateNotifier<bool> {
public:
    explicit NetworkStatusNotifier(std::shared_ptr<NetworkStatusMonitor> monitor);

private:
    QCoro::Task<> watchConnectivity();
    void showKinds(const ConnectionKinds &kinds);

    std::shared_ptr<NetworkStatusMonitor> monitor_;
    Subscription subscription_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The platform's connectivity monitor (tests override it with a fake).
extern const graph::Provider<std::shared_ptr<NetworkStatusMonitor>> networkStatusMonitorProvider;
// The offline flag (state: bool, true = offline).
extern const graph::StateNotifierProvider<NetworkStatusNotifier> networkStatusProvider;

} // namespace orvo
