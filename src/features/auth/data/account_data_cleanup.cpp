/*
 * Clears an account's local data at sign-out as a list of named steps, and keeps the names of
 * unfinished ones in the preferences. fromGraph collects the stores, clearAccountData writes down
 * all steps, stops playback, runs them and then keeps only those that failed. At a later start
 * hasPendingAccountData tells whether some are left, and retryPendingAccountData runs just those.
 * The stored list is the only link between the two runs.
 */
#include "features/auth/data/account_data_cleanup.h"

#include "core/network/response_cache.h"
#include "core/platform/secure_store_provider.h"
#include "core/providers/app_providers.h"
#include "core/utils/log_categories.h"
#include "database/app_database_provider.h"
#include "database/playlist_dao.h"
#include "features/downloads/downloads_providers.h"
#include "features/player/player_providers.h"

#include <QDebug>

namespace orvo {

namespace {

// These names are written to the preferences and matched again in a later run. If one is renamed,
// a step stored under the old name matches nothing in runSteps, is not counted as failed, and
// drops off the list without having run.
const QString kResponseCacheStep = QStringLiteral("response_cache");
const QString kSpotifyTokenStep = QStringLiteral("spotify_token");
const QString kLocalPlaylistsStep = QStringLiteral("local_playlists");
const QString kPlayQueueStep = QStringLiteral("play_queue");

void remember(const AccountDataCleanup &cleanup, const QStringList &steps)
{
    if (!cleanup.preferences)
        return;
    // No steps left removes the key, which hasPendingAccountData reads as nothing to do.
    if (steps.isEmpty())
        cleanup.preferences->remove(AccountDataCleanup::kPendingKey);
    else
        cleanup.preferences->setValue(AccountDataCleanup::kPendingKey, steps);
    // Written out at once: QSettings otherwise delays its writes, and a program that ended in
    // between would lose the list.
    cleanup.preferences->sync();
}

// Runs the given steps and returns those that failed.
QCoro::Task<QStringList> runSteps(AccountDataCleanup cleanup, QStringList steps)
{
    // Steps run in this fixed order, whatever the order of the list. One whose store or function
    // is empty is skipped and does not count as failed.
    QStringList failed;
    if (steps.contains(kResponseCacheStep))
        ResponseCache::clearDirectory(cleanup.responseCacheDir);
    if (steps.contains(kSpotifyTokenStep) && cleanup.secureStore) {
        // Each step catches its own error, so a failure here does not stop the playlists and the
        // queue from being cleared.
        try {
            co_await cleanup.secureStore->remove(AccountDataCleanup::kSpotifyTokenKey);
        } catch (const std::exception &error) {
            qCWarning(authLog) << "[Auth] Could not remove the Spotify token:" << error.what();
            failed.append(kSpotifyTokenStep);
        }
    }
    if (steps.contains(kLocalPlaylistsStep) && cleanup.clearLocalPlaylists) {
        try {
            co_await cleanup.clearLocalPlaylists();
        } catch (const std::exception &error) {
            qCWarning(authLog) << "[Auth] Could not clear the local playlists:" << error.what();
            failed.append(kLocalPlaylistsStep);
        }
    }
    if (steps.contains(kPlayQueueStep) && cleanup.clearPlayQueue) {
        try {
            co_await cleanup.clearPlayQueue();
        } catch (const std::exception &error) {
            qCWarning(authLog) << "[Auth] Could not clear the play queue:" << error.what();
            failed.append(kPlayQueueStep);
        }
    }
    co_return failed;
}

} // namespace

AccountDataCleanup AccountDataCleanup::fromGraph(graph::Ref &ref)
{
    // Every read has its own try, because one store the graph cannot provide must not keep the
    // others from being collected. The matching member then keeps its empty default, which the
    // steps take as nothing to clear.
    AccountDataCleanup cleanup;
    try {
        cleanup.secureStore = ref.read(secureStoreProvider);
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[Auth] No secure store to clear:" << error.what();
    }
    try {
        cleanup.responseCacheDir = ResponseCache::directoryUnder(ref.read(appDirProvider));
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[Auth] No response cache to clear:" << error.what();
    }
    // The entries of playlists kept for offline listening are what keeps
    // their downloaded files from being deleted; they stay until the
    // playlist is read again.
    QStringList offlinePlaylists;
    try {
        offlinePlaylists = ref.read(offlinePlaylistsProvider);
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[Auth] No offline playlists to keep:" << error.what();
    }
    try {
        const std::shared_ptr<AppDatabase> database = ref.read(appDatabaseProvider);
        // Nothing is cleared yet. The function holds its own reference to the database and the
        // list of offline playlists as it was at this moment, so later changes to that list have
        // no effect on the clearing.
        cleanup.clearLocalPlaylists = [database, offlinePlaylists] {
            return database->playlistDao().clearAllPlaylists(offlinePlaylists);
        };
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[Auth] No local playlists to clear:" << error.what();
    }
    try {
        const std::shared_ptr<PlayQueueStore> playQueue = ref.read(playQueueStoreProvider);
        cleanup.clearPlayQueue = [playQueue] { return playQueue->clear(); };
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[Auth] No play queue to clear:" << error.what();
    }
    try {
        cleanup.endPlayback = endPlaybackSession(ref);
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[Auth] No playback to stop:" << error.what();
    }
    try {
        cleanup.preferences = ref.read(sharedPreferencesProvider);
    } catch (const std::exception &error) {
        qCWarning(authLog) << "[Auth] No preferences to remember unfinished steps in:"
                           << error.what();
    }
    return cleanup;
}

bool hasPendingAccountData(const QSettings &preferences)
{
    // An absent key gives an empty list, and toStringList turns a single stored string into a list
    // of one, so one remembered step is still found.
    return !preferences.value(AccountDataCleanup::kPendingKey).toStringList().isEmpty();
}

// The cleanup is taken by value because callers pass a temporary: the coroutine frame needs its
// own copy to use after the first suspension.
QCoro::Task<> clearAccountData(AccountDataCleanup cleanup)
{
    const QStringList all = {kResponseCacheStep, kSpotifyTokenStep, kLocalPlaylistsStep,
                             kPlayQueueStep};
    // Remembered first: a run that ends half-way retries everything.
    remember(cleanup, all);
    // Nothing to retry in a later run: the queue in memory dies with this one.
    if (cleanup.endPlayback) {
        // Playback ends before the steps run, so that a player still going cannot save its queue
        // again after the stored one was cleared. An error is only logged, and the steps follow
        // anyway.
        try {
            co_await cleanup.endPlayback();
        } catch (const std::exception &error) {
            qCWarning(authLog) << "[Auth] Could not stop playback:" << error.what();
        }
    }
    // The full list stays stored until all steps have been tried. If only the play queue fails,
    // the list shrinks from four names to "play_queue"; if nothing fails, the key is removed.
    remember(cleanup, co_await runSteps(cleanup, all));
}

QCoro::Task<> retryPendingAccountData(AccountDataCleanup cleanup)
{
    if (!cleanup.preferences || !hasPendingAccountData(*cleanup.preferences))
        co_return;
    // The list is already stored, so it need not be remembered again before the steps run: an
    // interrupted retry leaves it as it was.
    const QStringList pending =
        cleanup.preferences->value(AccountDataCleanup::kPendingKey).toStringList();
    qCInfo(authLog).noquote() << "[Auth] Finishing an earlier sign-out:" << pending.join(", ");
    // With "spotify_token" and "play_queue" pending and only the second failing again,
    // "play_queue" alone stays for the next start.
    remember(cleanup, co_await runSteps(cleanup, pending));
}

} // namespace orvo
