// Opening a playlist of 10k tracks on the playlist page, from the
// navigation until the first frame that shows the list, with the software
// renderer and the program's own QML.
#include "core/network/api_client.h"
#include "core/router/app_router.h"
#include "database/app_database.h"
#include "database/app_database_provider.h"
#include "database/playlist_dao.h"
#include "database/track_cache_dao.h"
#include "features/playlists/data/playlist_repository.h"
#include "features/playlists/providers/playlist_providers.h"
#include "ui/ui_harness.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTcpServer>

#include <benchmark/benchmark.h>

using namespace orvo;
using namespace orvo::testing;

namespace {

constexpr int trackCount = 10'000;

// One playlist of 10k cached tracks in a database file.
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
            track.durationMs = qint64(180'000 + i);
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

// Nothing listens there: the backend refresh is refused at once and the
// page shows the local copy, as it does offline.
QString unreachable()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void BM_OpenLongPlaylistToFirstFrame(benchmark::State &state)
{
    Mirror mirror;
    const auto repository =
        PlaylistRepository::create(mirror.db, ApiClient::create(unreachable(), QString()));
    UiOptions options;
    options.initialLocation = QStringLiteral("/library");
    options.signedIn = true;
    options.overrides.push_back(graph::overrideWithValue(playlistRepositoryProvider, repository));
    options.overrides.push_back(graph::overrideWithValue(appDatabaseProvider, mirror.db));
    UiHarness ui(std::move(options));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    for (auto _ : state) {
        ui.container().invalidate(playlistDetailProvider(QStringLiteral("p")));
        QElapsedTimer timer;
        qint64 firstFrame = -1;
        // The first frame swapped while the list shows the playlist's rows.
        const auto connection = QObject::connect(ui.window, &QQuickWindow::frameSwapped, [&] {
            QQuickItem *list = ui.find(QStringLiteral("playlistTrackList"));
            if (firstFrame < 0 && list && list->property("count").toInt() == trackCount)
                firstFrame = timer.nsecsElapsed();
        });
        timer.start();
        ui.container().read(appRouterProvider)->go(QStringLiteral("/playlist/p"));
        const bool done = QTest::qWaitFor([&] { return firstFrame >= 0; }, 60000);
        state.SetIterationTime(double(firstFrame) / 1e9);
        QObject::disconnect(connection);
        if (!done)
            state.SkipWithError("the list never showed");
        ui.container().read(appRouterProvider)->go(QStringLiteral("/library"));
        ui.settle();
    }
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_OpenLongPlaylistToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
