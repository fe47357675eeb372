#pragma once

#include "core/graph/graph.h"
#include "core/platform/secure_store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace orvo {

// What one account leaves behind that the next one must not see: the
// stored backend answers, the local playlist copy and the Spotify token.
// The catalogue cache and downloaded files are shared and stay.
struct AccountDataCleanup {
    static inline const QString kSpotifyTokenKey = QStringLiteral("spotify_access_token");

    std::shared_ptr<SecureStore> secureStore;
    // "http_cache" under the application-support directory; empty: none.
    QString responseCacheDir;
    // Empties the local playlist tables; empty: nothing to clear.
    std::function<QCoro::Task<>()> clearLocalPlaylists;
    // Forgets the play queue kept for the next run; empty: nothing to clear.
    std::function<QCoro::Task<>()> clearPlayQueue;

    // The program's own stores, as the graph provides them. What the graph
    // cannot provide (a test graph without a database) is left out.
    static AccountDataCleanup fromGraph(graph::Ref &ref);
};

// Runs every step; a failed step is logged and the others still run, so a
// sign-out always completes.
QCoro::Task<> clearAccountData(AccountDataCleanup cleanup);

} // namespace orvo
