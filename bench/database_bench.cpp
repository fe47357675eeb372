#include "core/async/run_task.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orvo;

namespace {

constexpr int rowCount = 10'000;

QList<CachedTracksCompanion> catalogue()
{
    QList<CachedTracksCompanion> tracks;
    tracks.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        auto track = CachedTracksCompanion::insert(QStringLiteral("qobuz_%1").arg(i),
                                                   QStringLiteral("Track %1").arg(i));
        track.artistId = QStringLiteral("artist_%1").arg(i % 100);
        track.artistName = QStringLiteral("Artist %1").arg(i % 100);
        track.albumId = QStringLiteral("qobuz_album_%1").arg(i / 12);
        track.albumTitle = QStringLiteral("Album %1").arg(i / 12);
        track.durationMs = qint64(180'000 + i);
        track.coverUrl = QStringLiteral("https://img.example/%1.jpg").arg(i / 12);
        track.streamUrl = std::nullopt;
        track.isrc = QStringLiteral("FR%1").arg(i, 10, 10, QLatin1Char('0'));
        tracks.append(track);
    }
    return tracks;
}

// A database file holding the catalogue and one playlist of all of it.
struct Library {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(DatabaseConnection::forFile(dir.filePath("bench.db")));

    void fill()
    {
        runTask(db->trackCacheDao().upsertTracks(catalogue()), std::chrono::minutes(2));
        QStringList ids;
        for (int i = 0; i < rowCount; ++i)
            ids.append(QStringLiteral("qobuz_%1").arg(i));
        runTask(db->playlistDao().addTracksToPlaylist("p", ids), std::chrono::minutes(2));
    }
};

void BM_UpsertTracks(benchmark::State &state)
{
    Library library;
    const auto tracks = catalogue();
    for (auto _ : state)
        runTask(library.db->trackCacheDao().upsertTracks(tracks), std::chrono::minutes(2));
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_UpsertTracks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Single-row writes, each its own commit, as the program makes them while
// browsing and playing (a track cached, a playlist touched).
void BM_UpsertTrackEach(benchmark::State &state)
{
    Library library;
    const auto tracks = catalogue().mid(0, 100);
    for (auto _ : state) {
        for (const auto &track : tracks)
            runTask(library.db->trackCacheDao().upsertTrack(track));
    }
    state.SetItemsProcessed(state.iterations() * tracks.size());
}
BENCHMARK(BM_UpsertTrackEach)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_GetPlaylistTracks(benchmark::State &state)
{
    Library library;
    library.fill();
    for (auto _ : state) {
        auto tracks = runTask(library.db->playlistDao().getPlaylistTracks("p"));
        benchmark::DoNotOptimize(tracks);
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_GetPlaylistTracks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReorderTrack(benchmark::State &state)
{
    Library library;
    library.fill();
    for (auto _ : state)
        runTask(library.db->playlistDao().reorderTrack("p", 0, rowCount - 1),
                std::chrono::minutes(2));
}
BENCHMARK(BM_ReorderTrack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Coroutine continuations need an event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
