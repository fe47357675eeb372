#pragma once

#include "core/platform/secure_store.h"
#include "features/spotify/domain/spotify_playlist.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class LoopbackRedirectServer;

// Where the Spotify connection goes and how it reaches the listener.
struct SpotifySettings {
    QString accountsOrigin;
    QString apiOrigin;
    QString clientId;
    QString clientSecret;
    // The loopback port the authorisation returns to.
    quint16 loopbackPort = 8080;
    std::chrono::milliseconds authorizationTimeout = std::chrono::seconds(300);
    // Opens an address in the system browser; false when it cannot.
    std::function<bool(const QUrl &)> openBrowser;

    // The deployment settings and the system browser.
    static SpotifySettings fromConfig();
};

// The listener's Spotify account: the authorisation in the system browser
// (with state and PKCE) back to a loopback listener, the access token in the
// secure store, and the reads of the Web API that an import needs. Failures
// are SpotifyError with the text a screen shows.
class SpotifyService {
public:
    static inline const QString kTokenKey = QStringLiteral("spotify_access_token");
    static inline const QString kScopes = QStringLiteral(
        "playlist-read-private playlist-read-collaborative user-read-private user-library-read");

    SpotifyService(std::shared_ptr<SecureStore> secureStore, SpotifySettings settings);
    ~SpotifyService();
    SpotifyService(const SpotifyService &) = delete;
    SpotifyService &operator=(const SpotifyService &) = delete;

    // Runs the whole authorisation and stores the token.
    QCoro::Task<> connect();
    // Gives up an authorisation still waiting for its redirect: the loopback
    // port is freed at once and connect() fails. Nothing when none waits.
    void cancelConnect();
    // Exchanges an authorisation code for a token and stores it. codeVerifier
    // is the PKCE secret of the authorisation that produced the code.
    QCoro::Task<> exchangeCodeForToken(QString code, QString redirectUri,
                                       std::optional<QString> codeVerifier = std::nullopt);
    // Exchanges a code that reached the program's own callback route; the
    // state must be the one of the authorisation now running.
    QCoro::Task<> completeCallback(QString code, QString state, QString redirectUri);
    QCoro::Task<bool> isConnected();
    // The listener's own playlists among the first 50.
    QCoro::Task<QList<SpotifyPlaylistSummary>> getUserPlaylists();
    QCoro::Task<SpotifyPlaylistData> getPlaylistData(QString link);

    // "http://127.0.0.1:<port>/callback"
    QString loopbackRedirectUri() const;
    // The authorisation address, its query in form style.
    QUrl authorizationUrl(const QString &state, const QString &codeChallenge) const;

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };
    struct PendingAuthorization {
        QString state;
        QString codeVerifier;
    };

    QCoro::Task<Answer> get(QUrl url, QString token);
    QCoro::Task<QJsonObject> getJson(QUrl url, QString token);
    QCoro::Task<QString> requireToken();
    QCoro::Task<> forgetToken();
    QUrl apiUrl(const QString &path, const QString &query = {}) const;

    std::shared_ptr<SecureStore> secureStore_;
    SpotifySettings settings_;
    std::unique_ptr<QNetworkAccessManager> http_;
    std::optional<PendingAuthorization> pending_;
    // The listener of the authorisation now waiting for its redirect.
    QPointer<LoopbackRedirectServer> waiting_;
};

} // namespace orvo
