#pragma once

#include "core/async/value_stream.h"
#include "core/network/network_status_monitor.h"

#include <QObject>

namespace orvo {

// Connectivity from QNetworkInformation. Without a backend for this
// platform nothing is known, and the machine is taken to be connected.
class NetworkStatusSystemMonitor : public QObject, public NetworkStatusMonitor {
    Q_OBJECT
public:
    explicit NetworkStatusSystemMonitor(QObject *parent = nullptr);

    QCoro::Task<ConnectionKinds> checkConnectivity() override;
    Subscription onConnectivityChanged(Listener listener) override;

private:
    static ConnectionKinds current();

    ValueStream<ConnectionKinds> changes_;
};

} // namespace orvo
