/*
 * Finishes a Spotify authorisation when the redirect page opens. An error or a missing code ends
 * it early; otherwise the code is exchanged through the service, the connection state is refreshed
 * and the outcome is shown. Each path goes on to the library, unless the page was left during the
 * exchange.
 */
#include "features/spotify/presentation/spotify_callback_view_model.h"

#include "core/router/app_router_provider.h"
#include "core/router/shown_page.h"
#include "core/utils/app_config.h"
#include "core/utils/snack_bar_helper.h"
#include "features/spotify/spotify_providers.h"

#include <QUrl>
#include <QUrlQuery>

namespace orvo {

QString SpotifyCallbackViewModel::redirectUriFor(QString webOrigin)
{
    // A loop, so several trailing slashes go too: "host//" gives "host/callback", and an empty
    // origin gives "/callback".
    while (webOrigin.endsWith(QLatin1Char('/')))
        webOrigin.chop(1);
    return webOrigin + QStringLiteral("/callback");
}

void SpotifyCallbackViewModel::handleCallback()
{
    // The flag is never reset, so one view model exchanges its code at most once, however often
    // the page calls this.
    if (started_)
        return;
    started_ = true;
    _handleCallback();
}

void SpotifyCallbackViewModel::goToLibrary()
{
    container().read(appRouterProvider)->go(QStringLiteral("/library"));
}

QCoro::Task<> SpotifyCallbackViewModel::_handleCallback()
{
    if (!error_.isEmpty()) {
        SnackBarHelper::_showSnackBar(QStringLiteral("Erreur Spotify: ") + error_);
        goToLibrary();
        co_return;
    }
    if (code_.isEmpty()) {
        goToLibrary();
        co_return;
    }
    // Fetched before the wait, so the invalidation after it does not have to ask this view model
    // for its container.
    graph::ProviderContainer &graph = container();
    const ShownPage page(this, graph);
    const QString state = QUrlQuery(QUrl(graph.read(appRouterProvider)->location()))
                              .queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    QString failure;
    try {
        const auto service = graph.read(spotifyServiceProvider);
        co_await service->completeCallback(code_, state, redirectUriFor(AppConfig::webOrigin()));
        // The token is stored: every page learns of it, shown or not.
        graph.invalidate(spotifyConnectedProvider);
    } catch (const std::exception &error) {
        failure = QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
    }
    // Leaving the page during the exchange must not bring up a message or pull the listener to the
    // library. The stored token has been announced by then.
    if (!page.stillShown())
        co_return;
    if (failure.isEmpty()) {
        SnackBarHelper::showSnackBar(QStringLiteral("Connecté à Spotify !"));
    } else {
        SnackBarHelper::_showSnackBar(QStringLiteral("Erreur lors de la connexion: ") + failure);
    }
    goToLibrary();
}

} // namespace orvo
