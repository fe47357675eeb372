/*
 * Wires the Spotify connection into the provider graph as a chain: the service, then whether it is
 * connected, then the playlists. The playlists wait for the connection state and, when a read
 * shows that the connection is lost, invalidate that state in turn.
 */
#include "features/spotify/spotify_providers.h"

#include "core/platform/secure_store_provider.h"
#include "features/spotify/domain/spotify_error.h"

namespace orvo {

const graph::Provider<std::shared_ptr<SpotifyService>> spotifyServiceProvider(
    [](graph::Ref &ref) {
        return std::make_shared<SpotifyService>(ref.watch(secureStoreProvider),
                                                SpotifySettings::fromConfig());
    },
    {.name = "spotifyServiceProvider"});

const graph::FutureProvider<bool> spotifyConnectedProvider(
    [](graph::Ref ref) -> QCoro::Task<bool> {
        const auto service = ref.watch(spotifyServiceProvider);
        co_return co_await service->isConnected();
    },
    {.name = "spotifyConnectedProvider", .autoDispose = true});

const graph::FutureProvider<QList<SpotifyPlaylistSummary>> spotifyPlaylistsProvider(
    [](graph::Ref ref) -> QCoro::Task<QList<SpotifyPlaylistSummary>> {
        // Watched rather than read, so the list follows the connection state; the service below is
        // only read.
        const bool connected = co_await ref.watchFuture(spotifyConnectedProvider);
        if (!connected)
            co_return QList<SpotifyPlaylistSummary>();
        const auto service = ref.read(spotifyServiceProvider);
        // Declared outside the try because the caught error is gone once its handler ends, while
        // the text is still needed for the throw at the end.
        QString message;
        try {
            co_return co_await service->getUserPlaylists();
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
            // A lost connection is recognised by its wording alone, so these two phrases must
            // match what the service throws. Any other error goes on unchanged and leaves the
            // connection state as it is.
            if (!message.contains(QLatin1String("Not connected")) &&
                !message.contains(QLatin1String("Session expired")))
                throw;
        }
        // Shows the disconnected state; the error still reaches the watcher.
        if (ref.mounted())
            ref.invalidate(spotifyConnectedProvider);
        throw SpotifyError(message);
    },
    {.name = "spotifyPlaylistsProvider", .autoDispose = true});

} // namespace orvo
