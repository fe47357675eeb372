#include "app/orvo_app_view_model.h"

#include "core/network/network_status_notifier.h"
#include "core/utils/snack_bar_helper.h"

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

OrvoAppViewModel::~OrvoAppViewModel()
{
    if (messenger_ && SnackBarHelper::scaffoldMessengerKey() == messenger_)
        SnackBarHelper::scaffoldMessengerKey() = nullptr;
}

void OrvoAppViewModel::setMessenger(QObject *messenger)
{
    if (messenger == messenger_)
        return;
    messenger_ = messenger;
    SnackBarHelper::scaffoldMessengerKey() = messenger;
    emit messengerChanged();
}

} // namespace orvo
