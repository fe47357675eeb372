#pragma once

#include "core/graph/graph.h"
#include "core/platform/secure_store.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>

namespace orvo {

// What one account leaves behind that the next one must not see: the
// stored backend answers, the local playlist copy and the Spotify token.
// The catalogue cache and downloaded files are shared and stay.
struct AccountDataCleanup {
    static inline const QString kSpotifyTokenKey = QStringLiteral("spotify_access_token");
    // The steps still to be done, kept in the preferences across runs.
    static inline const QString kPendingKey = QStringLiteral("account_cleanup_pending");

    std::shared_ptr<SecureStore> secureStore;
    // "http_cache" under the application-support directory; empty: none.
    QString responseCacheDir;
    // Empties the local playlist tables (but the entries of playlists marked
    // for offline use); empty: nothing to clear.
    std::function<QCoro::Task<>()> clearLocalPlaylists;
    // Forgets the play queue kept for the next run; empty: nothing to clear.
    std::function<QCoro::Task<>()> clearPlayQueue;
    // Stops playback and forgets the queue in memory, so that nothing of
    // this account plays or is saved for the next; empty: nothing plays.
    std::function<QCoro::Task<>()> endPlayback;
    // Where unfinished steps are remembered; null: they are not.
    std::shared_ptr<QSettings> preferences;

    // The program's own stores, as the graph provides them. What the graph
    // cannot provide (a test graph without a database) is left out.
    static AccountDataCleanup fromGraph(graph::Ref &ref);
};

// Runs every step; a failed step is logged and the others still run, so a
// sign-out always completes. Failed steps are remembered and retried by
// retryPendingAccountData at the next start.
QCoro::Task<> clearAccountData(AccountDataCleanup cleanup);

// Runs again the steps an earlier sign-out could not finish, if any; those
// that fail again stay remembered. Never throws.
QCoro::Task<> retryPendingAccountData(AccountDataCleanup cleanup);

// Whether an earlier sign-out left steps to do.
bool hasPendingAccountData(const QSettings &preferences);

} // namespace orvo
