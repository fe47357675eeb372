/*
 * Measures the database on its own: bulk and single-row track writes into a file that starts
 * empty, then reading and reordering the 10k playlist of the seeded library. Each benchmark
 * prepares its data before the timed loop. The registrations ask for wall time together with the
 * CPU time of the whole process, so work done on other threads is counted as well.
 */
#include "bench_main.h"
#include "bench_fixtures.h"
#include "core/async/run_task.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orvo;
using namespace orvo::bench;

namespace {

// An empty database file, for the writes.
struct EmptyDatabase {
    // Must stay above db, whose initialiser takes its path from here. Members are destroyed in
    // reverse order, so the database goes before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(DatabaseConnection::forFile(dir.filePath("bench.db")));
};

void BM_UpsertTracks(benchmark::State &state)
{
    EmptyDatabase library;
    const auto tracks = libraryTracks();
    // Only the first iteration inserts into an empty table; later ones upsert the same 10k ids
    // over existing rows.
    for (auto _ : state)
        runTask(library.db->trackCacheDao().upsertTracks(tracks), std::chrono::minutes(2));
    state.SetItemsProcessed(state.iterations() * libraryTrackCount);
}
BENCHMARK(BM_UpsertTracks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Single-row writes, each its own commit, as the program makes them while
// browsing and playing (a track cached, a playlist touched).
void BM_UpsertTrackEach(benchmark::State &state)
{
    EmptyDatabase library;
    // A hundred rows are enough here: each is awaited before the next starts, so one iteration
    // makes 100 separate writes.
    const auto tracks = libraryTracks().mid(0, 100);
    for (auto _ : state) {
        for (const auto &track : tracks)
            runTask(library.db->trackCacheDao().upsertTrack(track));
    }
    state.SetItemsProcessed(state.iterations() * tracks.size());
}
BENCHMARK(BM_UpsertTrackEach)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_GetPlaylistTracks(benchmark::State &state)
{
    LibraryMirror library;
    for (auto _ : state) {
        auto tracks = runTask(library.db->playlistDao().getPlaylistTracks("p"));
        benchmark::DoNotOptimize(tracks);
    }
    state.SetItemsProcessed(state.iterations() * longPlaylistTrackCount);
}
BENCHMARK(BM_GetPlaylistTracks)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ReorderTrack(benchmark::State &state)
{
    LibraryMirror library;
    // The positions are 0 and 9,999, the two ends of the list, so each iteration asks for the
    // longest move the playlist allows.
    for (auto _ : state)
        runTask(library.db->playlistDao().reorderTrack("p", 0, longPlaylistTrackCount - 1),
                std::chrono::minutes(2));
}
BENCHMARK(BM_ReorderTrack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
