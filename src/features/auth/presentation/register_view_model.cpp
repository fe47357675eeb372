/*
 * Takes a registration from the form to its outcome. registerAccount refuses calls while busy and
 * mismatched passwords before anything is sent, then _register raises the busy flag, awaits the
 * notifier and maps the result to home, the login page or an error line.
 */
#include "features/auth/presentation/register_view_model.h"

#include "core/router/app_router_provider.h"
#include "core/router/shown_page.h"
#include "core/utils/snack_bar_helper.h"
#include "features/auth/auth_providers.h"

namespace orvo {

void RegisterViewModel::registerAccount(const QString &username, const QString &password,
                                        const QString &confirmation)
{
    if (busy())
        return;
    if (password != confirmation) {
        setErrorMessage(QStringLiteral("Passwords do not match"));
        return;
    }
    _register(username, password);
}

QCoro::Task<> RegisterViewModel::_register(QString username, QString password)
{
    setBusy(true);
    setErrorMessage({});
    const ShownPage page(this, container());
    const auto notifier = container().readNotifier(authStateProvider);
    RegistrationResult result = RegistrationResult::rejected;
    try {
        result = co_await notifier->registerAccount(std::move(username), std::move(password));
    } catch (const std::exception &) {
        result = RegistrationResult::rejected;
    }
    // Nothing below may run for a page that was left during the await, or it would navigate away
    // from wherever the user is now.
    if (!page.stillShown())
        co_return;
    setBusy(false);
    switch (result) {
    case RegistrationResult::signedIn:
        go(QStringLiteral("/home"));
        break;
    case RegistrationResult::createdNotSignedIn: {
        const auto router = container().read(appRouterProvider);
        // Going back returns to the page beneath; with nothing to pop, the login page is opened
        // directly.
        if (router->canPop())
            router->pop();
        else
            router->go(QStringLiteral("/login"));
        SnackBarHelper::showSnackBar(QStringLiteral("Account created. Please sign in."));
        break;
    }
    case RegistrationResult::rejected:
        setErrorMessage(QStringLiteral("Registration failed. Username might be taken."));
        break;
    }
}

} // namespace orvo
