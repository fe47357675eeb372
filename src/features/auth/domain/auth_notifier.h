#pragma once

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

    AuthNotifier(std::shared_ptr<AuthRepository> repository,
                 ClearAccountData clearAccountData = {});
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
    QCoro::Task<> _checkInitialStatus();

    std::shared_ptr<AuthRepository> repository_;
    ClearAccountData clearAccountData_;
    // Expires with the notifier: work resumed after an await checks it
    // before touching the notifier again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvo
