#pragma once

#include "features/auth/presentation/auth_form_view_model.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The login page: signs in with the fields as typed and goes home, or
// shows "Invalid username or password".
class LoginViewModel : public AuthFormViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LoginViewModel(QObject *parent = nullptr) : AuthFormViewModel(parent) {}

    Q_INVOKABLE void login(const QString &username, const QString &password);

private:
    QCoro::Task<> _login(QString username, QString password);
};

} // namespace orvo
