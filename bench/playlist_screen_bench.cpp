// Opening a playlist of 10k tracks on the playlist page, from the
// navigation until the first frame that shows the list, with the software
// renderer and the program's own QML.
#include "bench_fixtures.h"
#include "bench_main.h"
#include "core/router/app_router.h"
#include "features/playlists/playlists_providers.h"
#include "library_ui.h"
#include "ui/ui_harness.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace orvo;
using namespace orvo::testing;
using namespace orvo::bench;

namespace {

void BM_OpenLongPlaylistToFirstFrame(benchmark::State &state)
{
    LibraryMirror mirror;
    UiHarness ui(libraryUiOptions(mirror, QStringLiteral("/library")));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    for (auto _ : state) {
        ui.container().invalidate(playlistDetailProvider(QStringLiteral("p")));
        QElapsedTimer timer;
        qint64 firstFrame = -1;
        // The first frame swapped while the list shows the playlist's rows.
        const auto connection = QObject::connect(ui.window, &QQuickWindow::frameSwapped, [&] {
            QQuickItem *list = ui.find(QStringLiteral("playlistTrackList"));
            if (firstFrame < 0 && list && list->property("count").toInt() == longPlaylistTrackCount)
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
    return runScreenBenchmarks(argc, argv);
}
