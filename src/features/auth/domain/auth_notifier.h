#pragma once

#include "core/async/async_event.h"
#include "core/graph/graph.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/domain/registration_result.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace orvo {

// The signed-in flag. It starts false and turns true once a non-empty
// stored token has been read; a stored token is trusted until the backend
// answers 401, which calls logout.
class AuthNotifier : public graph::StateNotifier<bool> {
public:
    // Removes what the signed-out account leaves behind; never throws.
    using ClearAccountData = std::function<QCoro::Task<>()>;
    // Finishes what an earlier sign-out could not remove; never throws.
    using FinishEarlierSignOut = std::function<QCoro::Task<>()>;

    // finishEarlierSignOut runs first, before the stored token is read and
    // before any sign-in goes ahead, so a previous account's data never
    // reaches the next one.
    AuthNotifier(std::shared_ptr<AuthRepository> repository, ClearAccountData clearAccountData = {},
                 FinishEarlierSignOut finishEarlierSignOut = {});
    ~AuthNotifier() override;

    // The repository's result, unchanged; true also signs in.
    QCoro::Task<bool> login(QString username, QString password);
    // signedIn also signs in; see RegistrationResult for the other outcomes.
    QCoro::Task<RegistrationResult> registerAccount(QString username, QString password);
    // Deletes the token and the account's local data, then signs out:
    // watchers see false only once the token is gone. Store errors reach the
    // caller with the state unchanged.
    QCoro::Task<> logout();

    const std::shared_ptr<AuthRepository> &repository() const { return repository_; }

private:
    // Open once the earlier sign-out has been finished.
    struct StartGate {
        bool open = false;
        AsyncEvent opened;
    };

    QCoro::Task<> _checkInitialStatus();
    static QCoro::Task<> passGate(std::shared_ptr<StartGate> gate);

    std::shared_ptr<AuthRepository> repository_;
    ClearAccountData clearAccountData_;
    FinishEarlierSignOut finishEarlierSignOut_;
    std::shared_ptr<StartGate> gate_ = std::make_shared<StartGate>();
    // Expires with the notifier: work resumed after an await checks it
    // before touching the notifier again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvo
