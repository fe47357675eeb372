#pragma once

#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "core/network/deezer_client.h"
#include "core/network/qobuz_client.h"
#include "database/app_database.h"
#include "database/track_cache_dao.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <memory>

namespace orvo::testing {

// The pieces catalogue reads stand on: a scripted backend, an API client
// without response cache (so that a failure is a failure), relay clients
// without pauses, and a database in a temporary file.
struct CatalogueRig {
    ScriptedHttpServer server;
    SnackBarRecorder snacks;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(
        DatabaseConnection::forFile(dir.filePath(QStringLiteral("catalogue.db"))));
    std::shared_ptr<ApiClient> api =
        ApiClient::create(server.baseUrl(), {}, {std::chrono::seconds(2), std::chrono::seconds(2)});
    std::shared_ptr<QobuzClient> qobuz =
        std::make_shared<QobuzClient>(api, RateLimiter(std::chrono::milliseconds(0)));
    std::shared_ptr<DeezerClient> deezer =
        std::make_shared<DeezerClient>(api, RateLimiter(std::chrono::milliseconds(0)));

    TrackCacheDao &cache() { return db->trackCacheDao(); }

    // Statements run one at a time in order: once this read is answered,
    // every write started before it has landed.
    void settleWrites() { runTask(cache().getTrack(QStringLiteral("settle"))); }

    // From now on SQLite refuses every new row of the table.
    void refuseInserts(const std::string &table)
    {
        settleWrites();
        SQLite::Database raw(dir.filePath(QStringLiteral("catalogue.db")).toStdString(),
                             SQLite::OPEN_READWRITE);
        raw.exec("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table +
                 " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
};

} // namespace orvo::testing
