/*
 * Passes two facts from the provider graph to the root view: whether the network is offline, and
 * that the sign-in state is known.
 */
#include "app/orvo_app_view_model.h"

#include "core/network/network_status_notifier.h"
#include "features/auth/auth_providers.h"

#include <QPointer>

namespace orvo {

OrvoAppViewModel::OrvoAppViewModel(QObject *parent) : GraphViewModel(parent)
{
    watch(networkStatusProvider, [this](bool offline) {
        if (offline == offline_)
            return;
        offline_ = offline;
        emit offlineChanged();
    });
    awaitSignInStatus();
}

QCoro::Task<> OrvoAppViewModel::awaitSignInStatus()
{
    // The view model may be destroyed while the coroutine waits; the pointer is then null and no
    // member is touched.
    const QPointer<OrvoAppViewModel> self(this);
    const auto notifier = container().readNotifier(authStateProvider);
    co_await notifier->initialStatusKnown();
    if (!self)
        co_return;
    signInStatusKnown_ = true;
    emit signInStatusKnownChanged();
}

} // namespace orvo
