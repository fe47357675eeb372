#include "features/auth/data/account_data_cleanup.h"

#include "core/network/response_cache.h"
#include "core/platform/secure_store_provider.h"
#include "core/providers/app_providers.h"
#include "database/app_database_provider.h"
#include "database/playlist_dao.h"
#include "features/player/presentation/play_queue_providers.h"

#include <QDebug>

namespace orvo {

AccountDataCleanup AccountDataCleanup::fromGraph(graph::Ref &ref)
{
    AccountDataCleanup cleanup;
    try {
        cleanup.secureStore = ref.read(secureStoreProvider);
    } catch (const std::exception &error) {
        qWarning() << "[Auth] No secure store to clear:" << error.what();
    }
    try {
        cleanup.responseCacheDir = ResponseCache::directoryUnder(ref.read(appDirProvider));
    } catch (const std::exception &error) {
        qWarning() << "[Auth] No response cache to clear:" << error.what();
    }
    try {
        const std::shared_ptr<AppDatabase> database = ref.read(appDatabaseProvider);
        cleanup.clearLocalPlaylists = [database] {
            return database->playlistDao().clearAllPlaylists();
        };
    } catch (const std::exception &error) {
        qWarning() << "[Auth] No local playlists to clear:" << error.what();
    }
    try {
        const std::shared_ptr<PlayQueueStore> playQueue = ref.read(playQueueStoreProvider);
        cleanup.clearPlayQueue = [playQueue] { return playQueue->clear(); };
    } catch (const std::exception &error) {
        qWarning() << "[Auth] No play queue to clear:" << error.what();
    }
    return cleanup;
}

QCoro::Task<> clearAccountData(AccountDataCleanup cleanup)
{
    ResponseCache::clearDirectory(cleanup.responseCacheDir);
    if (cleanup.secureStore) {
        try {
            co_await cleanup.secureStore->remove(AccountDataCleanup::kSpotifyTokenKey);
        } catch (const std::exception &error) {
            qWarning() << "[Auth] Could not remove the Spotify token:" << error.what();
        }
    }
    if (cleanup.clearLocalPlaylists) {
        try {
            co_await cleanup.clearLocalPlaylists();
        } catch (const std::exception &error) {
            qWarning() << "[Auth] Could not clear the local playlists:" << error.what();
        }
    }
    if (cleanup.clearPlayQueue) {
        try {
            co_await cleanup.clearPlayQueue();
        } catch (const std::exception &error) {
            qWarning() << "[Auth] Could not clear the play queue:" << error.what();
        }
    }
}

} // namespace orvo
