#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "database/app_database.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"
#include "features/playlists/data/playlist_repository.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orvo;

namespace {

constexpr int trackCount = 10'000;

// A mirror holding one playlist of 10k cached tracks, as a long playlist
// opened once online leaves it.
struct Mirror {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::forFile(dir.filePath("bench.db")));

    Mirror()
    {
        QList<CachedTracksCompanion> tracks;
        QStringList ids;
        for (int i = 0; i < trackCount; ++i) {
            const QString id = QStringLiteral("deezer_%1").arg(i);
            auto track = CachedTracksCompanion::insert(id, QStringLiteral("Track %1").arg(i));
            track.artistId = QStringLiteral("artist_%1").arg(i % 100);
            track.artistName = QStringLiteral("Artist %1").arg(i % 100);
            track.albumId = QStringLiteral("album_%1").arg(i / 12);
            track.albumTitle = QStringLiteral("Album %1").arg(i / 12);
            track.durationMs = qint64(180'000 + i);
            track.coverUrl = QStringLiteral("https://img.example/%1.jpg").arg(i / 12);
            track.isrc = QStringLiteral("FR%1").arg(i, 10, 10, QLatin1Char('0'));
            tracks.append(track);
            ids.append(id);
        }
        auto playlist = PlaylistsCompanion::insert(QStringLiteral("p"), QStringLiteral("Long"));
        playlist.createdAt = QDateTime::currentDateTime();
        playlist.updatedAt = QDateTime::currentDateTime();
        runTask(db->playlistDao().createPlaylist(playlist), std::chrono::minutes(2));
        runTask(db->trackCacheDao().upsertTracks(tracks), std::chrono::minutes(2));
        runTask(db->playlistDao().addTracksToPlaylist(QStringLiteral("p"), ids),
                std::chrono::minutes(2));
    }
};

// A base URL where nothing listens: every backend call is refused at once.
QString unreachable()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// The stored rows of the playlist in playing order.
void BM_MirrorPlaylistTracks(benchmark::State &state)
{
    Mirror mirror;
    for (auto _ : state) {
        auto rows = runTask(mirror.db->playlistDao().getPlaylistTracks(QStringLiteral("p")));
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * trackCount);
}
BENCHMARK(BM_MirrorPlaylistTracks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Opening the playlist without network: the refused refresh, then the
// mirror's rows turned into tracks.
void BM_GetPlaylistOffline(benchmark::State &state)
{
    Mirror mirror;
    const auto repository =
        PlaylistRepository::create(mirror.db, ApiClient::create(unreachable(), QString()));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (auto _ : state) {
        auto playlist = runTask(repository->getPlaylist(QStringLiteral("p")));
        if (!playlist || playlist->trackCount != trackCount)
            state.SkipWithError("the playlist did not come back whole");
        benchmark::DoNotOptimize(playlist);
    }
    qInstallMessageHandler(nullptr);
    state.SetItemsProcessed(state.iterations() * trackCount);
}
BENCHMARK(BM_GetPlaylistOffline)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
