/*
 * Times how long the playlist repository takes to return the 10k playlist from the seeded local
 * copy while the backend refuses connections. Seeding comes before the timed loop, and each
 * iteration covers one whole getPlaylist call.
 */
#include "bench_main.h"
#include "bench_fixtures.h"
#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"
#include "features/playlists/data/playlist_repository.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orvo;
using namespace orvo::bench;

namespace {

// Opening the playlist without network: the refused refresh, then the
// mirror's rows turned into tracks.
void BM_GetPlaylistOffline(benchmark::State &state)
{
    LibraryMirror mirror;
    const auto repository =
        PlaylistRepository::create(mirror.db, ApiClient::create(unreachableOrigin(), QString()));
    // Installed after seeding, so messages from the setup still show and only those from the loop
    // are dropped.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (auto _ : state) {
        auto playlist = runTask(repository->getPlaylist(QStringLiteral("p")));
        // A missing or shortened playlist would make the time look better than it is, so all
        // 10,000 tracks are required.
        if (!playlist || playlist->trackCount != longPlaylistTrackCount)
            state.SkipWithError("the playlist did not come back whole");
        benchmark::DoNotOptimize(playlist);
    }
    qInstallMessageHandler(nullptr);
    state.SetItemsProcessed(state.iterations() * longPlaylistTrackCount);
}
BENCHMARK(BM_GetPlaylistOffline)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
