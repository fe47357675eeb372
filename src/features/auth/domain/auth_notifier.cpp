/*
 * Drives the signed-in flag from coroutines that may outlive the notifier. The constructor starts
 * _checkInitialStatus, which finishes an earlier sign-out, opens the gate and then reads the
 * stored token. login and registerAccount wait at that gate before they reach the repository,
 * while logout does not. These coroutines copy what they need before their first await and call
 * setState only if alive_ has not expired.
 */
#include "features/auth/domain/auth_notifier.h"

#include "core/utils/log_categories.h"

#include <QDebug>

namespace orvo {

AuthNotifier::AuthNotifier(std::shared_ptr<AuthRepository> repository,
                           ClearAccountData clearAccountData,
                           FinishEarlierSignOut finishEarlierSignOut)
    : StateNotifier(false), repository_(std::move(repository)),
      clearAccountData_(std::move(clearAccountData)),
      finishEarlierSignOut_(std::move(finishEarlierSignOut))
{
    _checkInitialStatus();
}

// Takes the gate by value, so it stays alive in this frame even if the notifier goes away while a
// sign-in waits.
QCoro::Task<> AuthNotifier::passGate(std::shared_ptr<StartGate> gate)
{
    while (!gate->open)
        co_await gate->opened;
}

AuthNotifier::~AuthNotifier() = default;

QCoro::Task<> AuthNotifier::_checkInitialStatus()
{
    const std::weak_ptr<bool> alive = alive_;
    const auto repository = repository_;
    const auto gate = gate_;
    const auto statusKnown = statusKnown_;
    if (finishEarlierSignOut_) {
        // The copy keeps the callable and its captures alive while its coroutine is suspended,
        // even if the notifier is destroyed meanwhile.
        const auto finish = finishEarlierSignOut_;
        try {
            co_await finish();
        } catch (const std::exception &error) {
            qCWarning(authLog) << "[AuthNotifier] Could not finish an earlier sign-out:"
                               << error.what();
        }
    }
    // Opened after a failed clean-up too, because sign-ins waiting in passGate would otherwise
    // never go on.
    gate->open = true;
    gate->opened.fire();
    try {
        const auto token = co_await repository->getToken();
        if (!alive.expired())
            setState(token && !token->isEmpty());
    } catch (const std::exception &error) {
        // Started without a waiter: an escaping error would vanish.
        qCWarning(authLog) << "[AuthNotifier] Could not read the stored token:" << error.what();
    }
    statusKnown->open = true;
    statusKnown->opened.fire();
}

QCoro::Task<bool> AuthNotifier::login(QString username, QString password)
{
    const std::weak_ptr<bool> alive = alive_;
    const auto repository = repository_;
    co_await passGate(gate_);
    const bool ok = co_await repository->login(std::move(username), std::move(password));
    if (ok && !alive.expired())
        setState(true);
    co_return ok;
}

QCoro::Task<RegistrationResult> AuthNotifier::registerAccount(QString username, QString password)
{
    const std::weak_ptr<bool> alive = alive_;
    const auto repository = repository_;
    co_await passGate(gate_);
    const auto result =
        co_await repository->registerAccount(std::move(username), std::move(password));
    if (result == RegistrationResult::signedIn && !alive.expired())
        setState(true);
    co_return result;
}

QCoro::Task<> AuthNotifier::logout()
{
    const std::weak_ptr<bool> alive = alive_;
    const auto repository = repository_;
    const auto clearAccountData = clearAccountData_;
    // A throw here skips both the clean-up and the state change.
    co_await repository->clearToken();
    if (clearAccountData)
        co_await clearAccountData();
    if (!alive.expired())
        setState(false);
}

} // namespace orvo
