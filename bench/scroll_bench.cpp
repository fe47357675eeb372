// Frame times while long lists are flung, with the software renderer and the
// program's own QML: the 10k playlist and the queue sheet holding 1,000
// tracks. The times are the ones the render loop reports for each frame
// (polish, sync, render and swap); the counters give the 95th percentile and
// the worst frame over several flings down and back up.
#include "bench_main.h"
#include "bench_fixtures.h"
#include "library_ui.h"
#include "core/router/app_router.h"
#include "features/player/data/orvo_audio_handler.h"
#include "ui/ui_harness.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace orvo;
using namespace orvo::testing;
using namespace orvo::bench;

namespace {

// The frame times the render loop logs while installed; every other message
// is dropped.
class FrameLog {
public:
    FrameLog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderloop=true"));
        qInstallMessageHandler(&FrameLog::handle);
    }
    ~FrameLog()
    {
        qInstallMessageHandler(nullptr);
        QLoggingCategory::setFilterRules(QString());
    }

    static std::vector<int> &frames()
    {
        static std::vector<int> all;
        return all;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        static const QRegularExpression frame(
            QStringLiteral("Frame rendered with 'software' renderloop in (\\d+)ms"));
        if (const auto match = frame.match(message); match.hasMatch())
            frames().push_back(match.captured(1).toInt());
    }
};

// Flings the list down and back up `times` times, as hard as a wheel or a
// touchpad does, and reports the frames rendered meanwhile.
void flingAndReport(benchmark::State &state, QQuickItem *list, int times)
{
    FrameLog log;
    FrameLog::frames().clear();
    for (auto _ : state) {
        for (int k = 0; k < times; ++k) {
            for (const double velocity : {-6000.0, 6000.0}) {
                QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, velocity));
                if (!QTest::qWaitFor([list] { return !list->property("moving").toBool(); },
                                     10000)) {
                    state.SkipWithError("the list never came to rest");
                    return;
                }
            }
        }
    }
    std::vector<int> frames = FrameLog::frames();
    if (frames.empty()) {
        state.SkipWithError("no frame was rendered");
        return;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["p95_ms"] =
        frames[std::min(frames.size() - 1, std::size_t(0.95 * double(frames.size())))];
    state.counters["max_ms"] = frames.back();
}

void BM_FlingLongPlaylist(benchmark::State &state)
{
    LibraryMirror mirror;
    UiHarness ui(libraryUiOptions(mirror, QStringLiteral("/playlist/p")));
    QQuickItem *list = ui.waitFor(QStringLiteral("playlistTrackList"));
    if (!list ||
        !QTest::qWaitFor(
            [list] { return list->property("count").toInt() == longPlaylistTrackCount; }, 60000)) {
        state.SkipWithError("the playlist never showed");
        return;
    }
    ui.settle();
    flingAndReport(state, list, 5);
}
BENCHMARK(BM_FlingLongPlaylist)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FlingQueueSheet(benchmark::State &state)
{
    UiOptions options;
    options.initialLocation = QStringLiteral("/library");
    options.signedIn = true;
    UiHarness ui(std::move(options));
    QList<MediaItem> items;
    for (int i = 0; i < 1000; ++i) {
        MediaItem item;
        item.id = libraryTrackId(i);
        item.title = QStringLiteral("Track %1").arg(i);
        item.artist = QStringLiteral("Artist %1").arg(i % libraryArtistCount);
        item.duration = std::chrono::milliseconds(180'000 + i);
        item.extras = {
            {QStringLiteral("url"), QStringLiteral("http://127.0.0.1:9/stream/%1").arg(i)}};
        items.append(item);
    }
    // The first one alone becomes the current item, as a track started by hand.
    const auto handler = ui.container().read(audioHandlerProvider);
    runTask(handler->addQueueItem(items.takeFirst()));
    runTask(handler->addQueueItems(items));
    QQuickItem *title = ui.waitFor(QStringLiteral("miniPlayerTitle"));
    // Once the bar has made room for the mini player.
    if (!title || !QTest::qWaitFor([&] {
            return title->mapToScene(QPointF(0, 0)).y() <
                   ui.find(QStringLiteral("navigationBar"))->mapToScene(QPointF(0, 0)).y();
        })) {
        state.SkipWithError("the mini player never showed");
        return;
    }
    ui.click(title);
    ui.click(QStringLiteral("queueButton"));
    QQuickItem *list = ui.waitFor(QStringLiteral("queueList"));
    if (!list ||
        !QTest::qWaitFor([list] { return list->property("count").toInt() == 1000; }, 20000)) {
        state.SkipWithError("the queue sheet never showed the queue");
        return;
    }
    ui.settle();
    flingAndReport(state, list, 5);
}
BENCHMARK(BM_FlingQueueSheet)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runScreenBenchmarks(argc, argv);
}
