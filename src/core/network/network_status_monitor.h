#pragma once

#include "core/async/subscription.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

namespace orvo {

// The kinds of connection a connectivity report lists; `none` means the
// machine has no connection at all.
enum class ConnectionKind { wifi, ethernet, mobile, bluetooth, other, none };
using ConnectionKinds = QList<ConnectionKind>;

// The platform's connectivity monitor: a one-off check and change reports.
class NetworkStatusMonitor {
public:
    using Listener = std::function<void(const ConnectionKinds &)>;

    virtual ~NetworkStatusMonitor() = default;
    virtual QCoro::Task<ConnectionKinds> checkConnectivity() = 0;
    [[nodiscard]] virtual Subscription onConnectivityChanged(Listener listener) = 0;
};

} // namespace orvo
