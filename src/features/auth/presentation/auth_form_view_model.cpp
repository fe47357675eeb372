/*
 * Emits a change signal only when a form value really differs, so bindings are not re-evaluated
 * for nothing, and navigates through the router current at the call.
 */
#include "features/auth/presentation/auth_form_view_model.h"

#include "core/router/app_router_provider.h"

namespace orvo {

void AuthFormViewModel::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    emit busyChanged();
}

void AuthFormViewModel::setErrorMessage(const QString &message)
{
    if (message == errorMessage_)
        return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

void AuthFormViewModel::go(const QString &location)
{
    container().read(appRouterProvider)->go(location);
}

} // namespace orvo
