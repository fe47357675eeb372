/*
 * Talks to the Spotify accounts service and the Web API over one network manager and keeps the
 * access token in the secure store. connect() and completeCallback() both end in
 * exchangeCodeForToken(), which writes the token; the playlist reads fetch it again and pass it
 * down through getJson() and get(). While an authorisation waits for its redirect, pending_ holds
 * its state and PKCE verifier and waiting_ points to its loopback listener. A playlist read
 * answered with 401 or 403 deletes the token and asks for a new connection.
 */
#include "features/spotify/data/spotify_service.h"

#include "core/utils/app_config.h"
#include "core/utils/log_categories.h"
#include "features/spotify/data/loopback_redirect_server.h"
#include "features/spotify/domain/spotify_error.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QScopedPointer>
#include <QSet>

namespace orvo {

namespace {

// An HTTP error answer of the Web API or the accounts service.
class SpotifyHttpError : public SpotifyError {
public:
    // The message names only the status; the body is kept apart so that a caller can log it
    // without showing it.
    SpotifyHttpError(int status, QByteArray body)
        : SpotifyError(QStringLiteral("Spotify answered with status %1").arg(status)),
          status(status), body(std::move(body))
    {
    }
    // Decides whether a playlist read gives up the stored token or merely reports a failure that
    // may pass.
    bool sessionEnded() const { return status == 401 || status == 403; }

    int status;
    QByteArray body;
};

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The text is longer than the byte count, as base64 turns 3 bytes into 4 characters: 24 bytes give
// 32 characters and 48 give 64, within the 43 to 128 that PKCE allows for a verifier.
QString randomSecret(int bytes)
{
    QByteArray buffer(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(buffer.begin(), buffer.end());
    return base64Url(buffer);
}

// The S256 method of PKCE: the browser carries only this hash, and the verifier itself is sent
// later with the code, which ties the two requests together.
QString codeChallengeOf(const QString &verifier)
{
    return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

// Form-style encoding: a space becomes "+".
QByteArray formEncode(const QList<QPair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        // A "+" in the value has already become "%2B" here, so the plus signs put in for "%20" can
        // only stand for spaces.
        out += QUrl::toPercentEncoding(name) + '=' +
               QUrl::toPercentEncoding(value).replace("%20", "+");
    }
    return out;
}

QString trimmedOrigin(QString origin)
{
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

SpotifySettings SpotifySettings::fromConfig()
{
    SpotifySettings settings;
    settings.accountsOrigin = AppConfig::spotifyAccountsOrigin();
    settings.apiOrigin = AppConfig::spotifyApiOrigin();
    settings.clientId = AppConfig::spotifyClientId();
    settings.clientSecret = AppConfig::spotifyClientSecret();
    settings.openBrowser = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return settings;
}

SpotifyService::SpotifyService(std::shared_ptr<SecureStore> secureStore, SpotifySettings settings)
    : secureStore_(std::move(secureStore)), settings_(std::move(settings)),
      http_(std::make_unique<QNetworkAccessManager>())
{
    // Paths are appended with their own leading "/", so an origin kept with a trailing one would
    // give "//". The check of the next page address in getPlaylistData() also relies on the
    // trimmed form.
    settings_.accountsOrigin = trimmedOrigin(settings_.accountsOrigin);
    settings_.apiOrigin = trimmedOrigin(settings_.apiOrigin);
}

SpotifyService::~SpotifyService() = default;

QString SpotifyService::loopbackRedirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1/callback").arg(settings_.loopbackPort);
}

QUrl SpotifyService::authorizationUrl(const QString &state, const QString &codeChallenge) const
{
    const QByteArray query = formEncode({
        {QStringLiteral("client_id"), settings_.clientId},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("redirect_uri"), loopbackRedirectUri()},
        {QStringLiteral("scope"), kScopes},
        {QStringLiteral("state"), state},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("code_challenge"), codeChallenge},
    });
    // The query is already percent-encoded; strict parsing makes a malformed address invalid
    // instead of quietly repairing it.
    return QUrl(settings_.accountsOrigin + QStringLiteral("/authorize?") +
                    QString::fromLatin1(query),
                QUrl::StrictMode);
}

// The loopback server lives in this coroutine's frame, so it exists just as long as the
// authorisation runs. A failed launch, a timeout and an error from the redirect each close it
// before throwing.
QCoro::Task<> SpotifyService::connect()
{
    const PendingAuthorization authorization{randomSecret(24), randomSecret(48)};
    LoopbackRedirectServer server(authorization.state);
    // Listening starts before the browser opens, so that a quick redirect finds the port already
    // open.
    server.listen(settings_.loopbackPort);
    if (!settings_.openBrowser ||
        !settings_.openBrowser(
            authorizationUrl(authorization.state, codeChallengeOf(authorization.codeVerifier)))) {
        server.close();
        throw SpotifyError(QStringLiteral("Could not launch browser"));
    }
    // Set only once the browser has opened: a failed launch leaves no new authorisation behind for
    // completeCallback() to accept.
    pending_ = authorization;
    waiting_ = &server;
    // Suspends until the server settles or the timeout passes; an empty outcome means the timeout.
    const auto outcome =
        co_await qCoro(&server, &LoopbackRedirectServer::settled, settings_.authorizationTimeout);
    // From here cancelConnect() finds nothing to cancel and completeCallback() refuses a late
    // code. This comes before the outcome is examined, so the throwing paths below leave no stale
    // state.
    waiting_.clear();
    server.close();
    pending_.reset();
    if (!outcome)
        throw SpotifyError(QStringLiteral("Spotify authorization timed out after %1 seconds")
                               .arg(settings_.authorizationTimeout.count() / 1000));
    const auto &[code, error] = *outcome;
    if (!error.isEmpty())
        throw SpotifyError(error);
    // Uses the local copy of the verifier, since pending_ is already empty. The redirect address
    // must equal the one sent in authorizationUrl(), or the accounts service rejects the code.
    co_await exchangeCodeForToken(code, loopbackRedirectUri(), authorization.codeVerifier);
}

void SpotifyService::cancelConnect()
{
    if (waiting_)
        waiting_->cancel();
}

QCoro::Task<> SpotifyService::completeCallback(QString code, QString state, QString redirectUri)
{
    // An empty state is refused on its own account, and without a pending authorisation there is
    // nothing to compare with.
    if (!pending_ || state.isEmpty() || state != pending_->state)
        throw SpotifyError(
            QStringLiteral("Failed to exchange token: the authorization was not started here"));
    const QString verifier = pending_->codeVerifier;
    // Cleared before the exchange suspends, so a second callback with the same state is refused
    // even while the first is still in flight. The verifier has to be copied out first.
    pending_.reset();
    co_await exchangeCodeForToken(std::move(code), std::move(redirectUri), verifier);
}

QCoro::Task<> SpotifyService::exchangeCodeForToken(QString code, QString redirectUri,
                                                   std::optional<QString> codeVerifier)
{
    // The block also covers the write to the secure store, so a token that was received but could
    // not be stored is reported as a failed exchange too.
    try {
        QList<QPair<QString, QString>> form{
            {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
            {QStringLiteral("code"), code},
            {QStringLiteral("redirect_uri"), redirectUri},
        };
        if (codeVerifier)
            form.append({QStringLiteral("code_verifier"), *codeVerifier});
        QNetworkRequest request(QUrl(settings_.accountsOrigin + QStringLiteral("/api/token")));
        request.setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
        // HTTP Basic credentials: the base64 form of "clientId:clientSecret".
        request.setRawHeader("Authorization", "Basic " + (settings_.clientId + QLatin1Char(':') +
                                                          settings_.clientSecret)
                                                             .toUtf8()
                                                             .toBase64());
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        // The reply is released through deleteLater when the scope ends, also when one of the
        // checks below throws.
        QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(
            http_->post(request, formEncode(form)));
        co_await reply.get();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // The attribute is missing, and so reads as 0, when no HTTP answer arrived, for instance
        // after a refused connection. The network error text then says more than a status could.
        if (status == 0)
            throw SpotifyError(reply->errorString());
        if (status < 200 || status >= 300)
            throw SpotifyHttpError(status, body);
        const QJsonValue token =
            QJsonDocument::fromJson(body).object().value(QStringLiteral("access_token"));
        // A body that is not JSON ends here as well: it parses to an empty object, whose
        // access_token is undefined and therefore no string.
        if (!token.isString() || token.toString().isEmpty())
            throw SpotifyError(QStringLiteral("the answer carries no access_token"));
        co_await secureStore_->write(kTokenKey, token.toString());
    } catch (const std::exception &error) {
        throw SpotifyError(QStringLiteral("Failed to exchange token: ") + errorText(error));
    }
}

// Looks only at the store and asks Spotify nothing, so an expired token counts as connected until
// a playlist read is refused and removes it.
QCoro::Task<bool> SpotifyService::isConnected()
{
    const auto token = co_await secureStore_->read(kTokenKey);
    co_return token && !token->isEmpty();
}

QCoro::Task<QString> SpotifyService::requireToken()
{
    const auto token = co_await secureStore_->read(kTokenKey);
    if (!token || token->isEmpty())
        throw SpotifyError(QStringLiteral("Not connected to Spotify"));
    co_return *token;
}

// A failed deletion is logged and swallowed, so that the callers still reach their own "Session
// expired" error.
QCoro::Task<> SpotifyService::forgetToken()
{
    try {
        co_await secureStore_->remove(kTokenKey);
    } catch (const std::exception &error) {
        qCWarning(importsLog).noquote()
            << "[SpotifyService] Could not delete the expired token:" << errorText(error);
    }
}

QUrl SpotifyService::apiUrl(const QString &path, const QString &query) const
{
    QUrl url(settings_.apiOrigin + path, QUrl::StrictMode);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

// Returns an answer of whatever HTTP status and throws only when none came; judging the status is
// left to getJson().
QCoro::Task<SpotifyService::Answer> SpotifyService::get(QUrl url, QString token)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(http_->get(request));
    co_await reply.get();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    if (answer.status == 0)
        throw SpotifyError(reply->errorString());
    co_return answer;
}

// Keeps HTTP failures apart by type: they leave as SpotifyHttpError, which lets the playlist reads
// recognise an ended session, while an unusable body leaves as a plain SpotifyError.
QCoro::Task<QJsonObject> SpotifyService::getJson(QUrl url, QString token)
{
    const Answer answer = co_await get(std::move(url), std::move(token));
    if (answer.status < 200 || answer.status >= 300)
        throw SpotifyHttpError(answer.status, answer.body);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parseError);
    if (!document.isObject())
        throw SpotifyError(QStringLiteral("the answer is not a JSON object"));
    co_return document.object();
}

QCoro::Task<QList<SpotifyPlaylistSummary>> SpotifyService::getUserPlaylists()
{
    // Stays outside the try block so that "Not connected to Spotify" reaches the caller without
    // the "Failed to fetch" prefix.
    const QString token = co_await requireToken();
    try {
        const QJsonObject me = co_await getJson(apiUrl(QStringLiteral("/v1/me")), token);
        const auto userId = JsonReader(me).string({"id"});
        const QJsonObject page = co_await getJson(
            apiUrl(QStringLiteral("/v1/me/playlists"), QStringLiteral("limit=50")), token);
        QList<SpotifyPlaylistSummary> playlists;
        for (const QJsonValue &item : JsonReader(page).list({"items"}).value_or(QJsonArray())) {
            if (item.isNull())
                continue;
            auto summary = SpotifyPlaylistSummary::fromJson(JsonReader::of(item, "playlist"));
            // When the profile carries no id, ownership cannot be told and the result is empty.
            if (userId && summary.owner == userId)
                playlists.append(std::move(summary));
        }
        co_return playlists;
    } catch (const SpotifyHttpError &error) {
        // This handler must precede the general one, which would catch SpotifyHttpError too. For
        // an ended session it falls through, because C++ forbids co_await inside a handler and
        // forgetToken() has to be awaited.
        if (!error.sessionEnded())
            throw SpotifyError(QStringLiteral("Failed to fetch user playlists: ") +
                               error.message());
    } catch (const std::exception &error) {
        throw SpotifyError(QStringLiteral("Failed to fetch user playlists: ") + errorText(error));
    }
    co_await forgetToken();
    throw SpotifyError(QStringLiteral("Session expired, please reconnect to Spotify"));
}

QCoro::Task<SpotifyPlaylistData> SpotifyService::getPlaylistData(QString link)
{
    const QString token = co_await requireToken();
    // Parsed before the try block: a bad link fails with its own message and before a request is
    // sent.
    const QString id = spotifyPlaylistId(link);
    const QString playlistPath =
        QStringLiteral("/v1/playlists/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
    try {
        SpotifyPlaylistData data;
        const QJsonObject playlist =
            co_await getJson(apiUrl(playlistPath, QStringLiteral("fields=name")), token);
        data.name =
            JsonReader(playlist).string({"name"}).value_or(QStringLiteral("Spotify Playlist"));

        // Track ids are built from the ISRC, so two Spotify entries with the same ISRC count as
        // duplicates even if Spotify lists them as different tracks.
        QSet<QString> seen;
        std::optional<QUrl> next =
            apiUrl(playlistPath + QStringLiteral("/items"), QStringLiteral("limit=100"));
        while (next) {
            const QJsonObject page = co_await getJson(*next, token);
            const JsonReader reader(page);
            for (const QJsonValue &entry : reader.list({"items"}).value_or(QJsonArray())) {
                const auto object =
                    JsonReader::of(entry, "playlist entry").object({"item", "track"});
                // Nameless entries are dropped uncounted. Past this point trackFromSpotify() can
                // return nothing only for want of an ISRC, which keeps skippedWithoutIsrc exact.
                if (!object || !object->string({"name"}))
                    continue;
                auto track = trackFromSpotify(*object);
                if (!track) {
                    ++data.skippedWithoutIsrc;
                } else if (seen.contains(track->id)) {
                    ++data.duplicatesDropped;
                } else {
                    seen.insert(track->id);
                    data.tracks.append(std::move(*track));
                }
            }
            // Cleared first, so a page without a "next" ends the loop. With full pages, 250
            // entries take three rounds: 100, 100 and 50.
            next.reset();
            if (const auto nextText = reader.string({"next"})) {
                // The token goes only to the Web API that issued the page.
                const QUrl nextUrl(*nextText, QUrl::StrictMode);
                // The "/" after the origin matters: without it, a longer host name that merely
                // begins with the origin's text would pass.
                if (!nextUrl.isValid() || !nextText->startsWith(settings_.apiOrigin + '/'))
                    throw SpotifyError(QStringLiteral("unexpected next page address"));
                next = nextUrl;
            }
        }
        qCInfo(importsLog).noquote()
            << "Found" << data.tracks.size() << "tracks in Spotify playlist!";
        if (data.skippedWithoutIsrc > 0 || data.duplicatesDropped > 0)
            qCInfo(importsLog).noquote()
                << "[SpotifyService] Left out" << data.skippedWithoutIsrc
                << "entries without an ISRC and" << data.duplicatesDropped << "duplicates";
        co_return data;
    } catch (const SpotifyHttpError &error) {
        qCWarning(importsLog).noquote() << "SPOTIFY API ERROR:" << error.status;
        qCWarning(importsLog).noquote() << "SPOTIFY API DATA:" << QString::fromUtf8(error.body);
        if (!error.sessionEnded())
            throw SpotifyError(QStringLiteral("Failed to fetch from Spotify: ") + error.message());
    } catch (const std::exception &error) {
        throw SpotifyError(QStringLiteral("Failed to fetch from Spotify: ") + errorText(error));
    }
    // Reached only after a 401 or 403; the other failures have already been thrown from the
    // handlers above.
    co_await forgetToken();
    throw SpotifyError(
        QStringLiteral("Session expired or permissions changed, please reconnect to Spotify"));
}

} // namespace orvo
