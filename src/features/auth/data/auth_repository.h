#pragma once

#include "core/platform/secure_store.h"
#include "features/auth/domain/registration_result.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <memory>
#include <optional>

namespace orvo {

// Signs in against the backend and keeps the bearer token in the secure
// store under "jwt_token". It has its own plain HTTP client: no token header,
// no response cache, no error snack bars.
class AuthRepository {
public:
    static inline const QString kTokenKey = QStringLiteral("jwt_token");

    AuthRepository(QString baseUrl, std::shared_ptr<SecureStore> secureStore);
    ~AuthRepository();
    AuthRepository(const AuthRepository &) = delete;
    AuthRepository &operator=(const AuthRepository &) = delete;

    // True only for status 200 with a string "token", which is then stored.
    // Never throws: every failure is false.
    QCoro::Task<bool> login(QString username, QString password);
    // Registers (success is status 201 only) and then signs in with the same
    // credentials. Never throws.
    QCoro::Task<RegistrationResult> registerAccount(QString username, QString password);

    // The store's own errors reach the caller.
    QCoro::Task<> setToken(QString token);
    // The stored token, or std::nullopt.
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<> clearToken();

    const QString &baseUrl() const { return baseUrl_; }

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };
    QCoro::Task<Answer> postCredentials(QString path, const QString &username,
                                        const QString &password);

    QString baseUrl_;
    std::shared_ptr<SecureStore> secureStore_;
    std::unique_ptr<QNetworkAccessManager> http_;
};

} // namespace orvo
