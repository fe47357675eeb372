#include "app/orvo_app_view_model.h"

#include "core/network/network_status_notifier.h"

namespace orvo {

OrvoAppViewModel::OrvoAppViewModel(QObject *parent) : GraphViewModel(parent)
{
    watch(networkStatusProvider, [this](bool offline) {
        if (offline == offline_)
            return;
        offline_ = offline;
        emit offlineChanged();
    });
}

} // namespace orvo
