/*
 * Signs in and registers against the backend and keeps the session token in the secure store.
 * login and registerAccount both send their request through postCredentials, which returns the
 * HTTP status and body without judging them. A successful registration goes on to login, the only
 * method here that obtains a token. Rejections and exceptions in those two become return values,
 * while errors from the token methods reach their caller.
 */
#include "features/auth/data/auth_repository.h"

#include "core/network/api_url.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/ordered_json.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>

namespace orvo {

AuthRepository::AuthRepository(QString baseUrl, std::shared_ptr<SecureStore> secureStore)
    : baseUrl_(std::move(baseUrl)), secureStore_(std::move(secureStore)),
      http_(std::make_unique<QNetworkAccessManager>())
{
    // Qt's standard transfer time-out, so a silent server cannot leave a
    // sign-in spinning for ever.
    http_->setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
}

AuthRepository::~AuthRepository() = default;

// The two references are read only before the co_await, when the body is built. path is used after
// it, for the log, and so is a copy.
QCoro::Task<AuthRepository::Answer>
AuthRepository::postCredentials(QString path, const QString &username, const QString &password)
{
    QNetworkRequest request(apiUrl(baseUrl_, path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const auto body = OrderedJson::object({{"username", username}, {"password", password}});
    // Deleted later: the reply is still inside its finished signal here.
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(
        http_->post(request, body.toJson()));
    co_await reply.get();
    Answer answer;
    // Without an HTTP response the attribute is unset and toInt() gives 0, so status 0 means that
    // the server was not reached or did not answer.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    if (answer.status == 0)
        qCWarning(authLog).noquote()
            << "[AuthRepository]" << path << "failed:" << reply->errorString();
    co_return answer;
}

QCoro::Task<bool> AuthRepository::login(QString username, QString password)
{
    try {
        const Answer answer =
            co_await postCredentials(QStringLiteral("/api/auth/login"), username, password);
        if (answer.status != 200)
            co_return false;
        // A body that cannot be parsed, is not an object or lacks the key falls through to a value
        // that is not a string, so the single check below covers all of these cases.
        const QJsonValue token = JsonReader::parseBody(answer.body)
                                     .value_or(QJsonValue())
                                     .toObject()
                                     .value(QStringLiteral("token"));
        if (!token.isString()) {
            qCWarning(authLog) << "[AuthRepository] login answered without a token";
            co_return false;
        }
        // Awaited before reporting success: if the store throws, login returns false, although the
        // server accepted the credentials.
        co_await setToken(token.toString());
        co_return true;
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[AuthRepository] login failed:" << error.what();
    }
    co_return false;
}

QCoro::Task<RegistrationResult> AuthRepository::registerAccount(QString username, QString password)
{
    try {
        const Answer answer =
            co_await postCredentials(QStringLiteral("/api/auth/register"), username, password);
        // Only 201 counts as created. Any other status, including 0 for no response, is reported
        // as rejected.
        if (answer.status != 201)
            co_return RegistrationResult::rejected;
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[AuthRepository] register failed:" << error.what();
        co_return RegistrationResult::rejected;
    }
    // The account exists from here on, so a failed login must not be reported as a rejection. A
    // 201 followed by a login answered with 500 gives createdNotSignedIn.
    co_return co_await login(username, password) ? RegistrationResult::signedIn
                                                 : RegistrationResult::createdNotSignedIn;
}

QCoro::Task<> AuthRepository::setToken(QString token)
{
    co_await secureStore_->write(kTokenKey, token);
}

QCoro::Task<std::optional<QString>> AuthRepository::getToken()
{
    // An empty optional means that no token is stored.
    co_return co_await secureStore_->read(kTokenKey);
}

QCoro::Task<> AuthRepository::clearToken()
{
    // Removes only the local copy of the token; no request goes to the backend.
    co_await secureStore_->remove(kTokenKey);
}

} // namespace orvo
