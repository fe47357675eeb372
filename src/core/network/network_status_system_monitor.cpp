/*
 * Translates Qt's reachability and transport medium into connection kinds. The one-off check and
 * the change reports both go through current(), so they cannot disagree on the mapping.
 */
#include "core/network/network_status_system_monitor.h"

#include <QNetworkInformation>

namespace orvo {

NetworkStatusSystemMonitor::NetworkStatusSystemMonitor(QObject *parent) : QObject(parent)
{
    // The instance is shared by the whole process, so a backend is loaded only if there is none
    // yet. It can still be null afterwards.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (auto *info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                [this] { changes_.add(current()); });
        // The medium can change while the machine stays reachable, as from Wi-Fi to Ethernet. When
        // both signals fire for one change, the same kinds are reported twice.
        connect(info, &QNetworkInformation::transportMediumChanged, this,
                [this] { changes_.add(current()); });
    }
}

QCoro::Task<ConnectionKinds> NetworkStatusSystemMonitor::checkConnectivity()
{
    co_return current();
}

Subscription NetworkStatusSystemMonitor::onConnectivityChanged(Listener listener)
{
    return changes_.subscribe(std::move(listener));
}

ConnectionKinds NetworkStatusSystemMonitor::current()
{
    const auto *info = QNetworkInformation::instance();
    if (!info)
        return {ConnectionKind::other};
    // Checked before the medium; any other reachability, unknown included, counts as connected.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {ConnectionKind::none};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {ConnectionKind::ethernet};
    case QNetworkInformation::TransportMedium::WiFi:
        return {ConnectionKind::wifi};
    case QNetworkInformation::TransportMedium::Cellular:
        return {ConnectionKind::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {ConnectionKind::bluetooth};
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return {ConnectionKind::other};
}

} // namespace orvo
