#pragma once

#include "features/auth/presentation/auth_form_view_model.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The registration page: checks the confirmation, creates the account and
// signs in. An account that was created but could not sign in sends the
// listener to the login page with "Account created. Please sign in.".
class RegisterViewModel : public AuthFormViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RegisterViewModel(QObject *parent = nullptr) : AuthFormViewModel(parent) {}

    Q_INVOKABLE void registerAccount(const QString &username, const QString &password,
                                     const QString &confirmation);

private:
    QCoro::Task<> _register(QString username, QString password);
};

} // namespace orvo
