/*
 * Runs one sign-in at a time: login ignores calls while busy, and _login raises the flag before
 * its first await. A refused sign-in and a thrown error end in the same message.
 */
#include "features/auth/presentation/login_view_model.h"

#include "core/router/shown_page.h"
#include "features/auth/auth_providers.h"

namespace orvo {

void LoginViewModel::login(const QString &username, const QString &password)
{
    if (!busy())
        _login(username, password);
}

QCoro::Task<> LoginViewModel::_login(QString username, QString password)
{
    setBusy(true);
    setErrorMessage({});
    const ShownPage page(this, container());
    const auto notifier = container().readNotifier(authStateProvider);
    bool signedIn = false;
    try {
        signedIn = co_await notifier->login(std::move(username), std::move(password));
    } catch (const std::exception &) {
        signedIn = false;
    }
    // The page may have been left during the await; its result must not navigate then.
    if (!page.stillShown())
        co_return;
    setBusy(false);
    if (signedIn)
        go(QStringLiteral("/home"));
    else
        setErrorMessage(QStringLiteral("Invalid username or password"));
}

} // namespace orvo
