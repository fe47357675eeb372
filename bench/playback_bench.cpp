#include "bench_main.h"
#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "database/app_database.h"
#include "database/track_cache_dao.h"
#include "features/player/data/audio_source_repository.h"
#include "features/player/data/mpv_audio_engine.h"
#include "features/player/data/orvo_audio_handler.h"
#include "features/player/data/player_service.h"
#include "features/recommendations/data/history_repository.h"
#include "features/recommendations/data/recommendation_repository.h"
#include "support/recording_taskbar_buttons.h"
#include "support/standin_launcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace orvo;
using namespace std::chrono_literals;

namespace {

// Click to first audio: from PlayerService::playTrack to the engine
// reporting that it plays, with the real engine (silent output) and the
// stand-in backend on loopback.
struct PlaybackRig {
    testing::StandinLauncher standin;
    QTemporaryDir dir;
    QString token;
    Track track;
    std::shared_ptr<AppDatabase> database;
    MpvAudioEngine *engine = nullptr;
    std::shared_ptr<OrvoAudioHandler> handler;
    std::shared_ptr<PlayerService> service;
    int clicks = 0;

    PlaybackRig()
    {
        if (standin.origin().isEmpty())
            throw std::runtime_error("the stand-in backend did not start");
        auto client = ApiClient::create(standin.origin(), {});
        const QJsonObject credentials{{"username", testing::StandinLauncher::demoUser()},
                                      {"password", testing::StandinLauncher::demoPassword()}};
        // The login is sent before the client has a token source, since its answer supplies the
        // token that the source then returns.
        token = runTask(client->post<QJsonObject>(QStringLiteral("/api/auth/login"), credentials))
                    .value(QStringLiteral("token"))
                    .toString();
        const QString bearer = token;
        client->setTokenSource(
            [bearer]() -> QCoro::Task<std::optional<QString>> { co_return bearer; });
        // The same track is played on every click, so the figures differ by path and not by song.
        track = runTask(RecommendationRepository(client).getRecommendations()).value(0);
        database = std::make_shared<AppDatabase>(
            DatabaseConnection::forFile(dir.filePath(QStringLiteral("orvo.db"))));
        const QString origin = standin.origin();
        auto source = std::make_shared<QobuzAudioSourceRepository>(
            database, QobuzAudioSourceRepository::Settings{
                          [origin] { return origin; }, [] { return QStringLiteral("high"); },
                          [bearer]() -> QCoro::Task<std::optional<QString>> { co_return bearer; }});
        auto player = std::make_unique<MpvAudioEngine>(QStringLiteral("null"));
        // Taken before the move below, because the handler owns the engine from then on; the
        // pointer only observes it and must not be deleted.
        engine = player.get();
        handler = std::make_shared<OrvoAudioHandler>(std::move(player),
                                                     std::make_shared<RecordingTaskbarButtons>());
        service =
            PlayerService::create(handler, source, std::make_shared<HistoryRepository>(client),
                                  std::make_shared<RecommendationRepository>(client));
    }

    // Downloads the track the way the download queue keeps it: a file named
    // in the track cache.
    void download()
    {
        const QString path = dir.filePath(QStringLiteral("track.opus"));
        QNetworkAccessManager http;
        // Asks for the same "high" quality as the rig's audio source, so both benchmarks concern
        // the same stream.
        QNetworkReply *reply =
            http.get(QNetworkRequest(QUrl(QobuzAudioSourceRepository::streamAddress(
                standin.origin(), track.id, QStringLiteral("high"), token))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QFile file(path);
        if (reply->error() != QNetworkReply::NoError || !file.open(QIODevice::WriteOnly))
            throw std::runtime_error("the track could not be downloaded");
        file.write(reply->readAll());
        reply->deleteLater();
        file.close();
        // The row is written only after the transfer succeeded and the file is closed, so it never
        // names a partial file.
        auto row = CachedTracksCompanion::insert(track.id, track.title);
        row.localFilePath = std::optional<QString>(path);
        runTask(database->trackCacheDao().upsertTrack(row));
    }

    // Nothing plays and nothing is queued.
    void stop()
    {
        runTask(service->clearQueue());
        // Waits for the engine itself to report silence, so that the next click starts from a
        // stopped engine.
        waitUntil([this] { return !engine->playing(); });
    }

    // One click, timed until the engine reports playing.
    std::chrono::duration<double> clickToFirstAudio()
    {
        // Counted before the attempt, so even a click that throws marks the process as having
        // played.
        ++clicks;
        QEventLoop loop;
        bool playing = false;
        auto subscription = engine->playingStream().subscribe([&](bool value) {
            if (value && !playing) {
                playing = true;
                loop.quit();
            }
        });
        // Drops anything reported while subscribing; only a report after the clock starts may end
        // the measurement.
        playing = false;
        const auto start = std::chrono::steady_clock::now();
        auto click = service->playTrack(track);
        // The task can report playing before playTrack returns. Quitting a loop that is not yet
        // running has no effect, so entering it then would wait out the full 30 s.
        if (!playing) {
            QTimer::singleShot(30s, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Read before the task is awaited, so work the click does after audio starts is not
        // counted.
        const auto elapsed = std::chrono::steady_clock::now() - start;
        runTask(std::move(click), 30s);
        if (!playing)
            throw std::runtime_error("the track did not start within 30 s");
        return elapsed;
    }
};

PlaybackRig &rig()
{
    // Built on first use, inside a running benchmark, when main has already created the
    // application whose event loop the constructor's tasks need.
    static PlaybackRig instance;
    return instance;
}

void measure(benchmark::State &state)
{
    for (auto _ : state) {
        rig().stop();
        state.SetIterationTime(rig().clickToFirstAudio().count());
    }
    rig().stop();
}

void BM_ClickToFirstAudio_Streamed(benchmark::State &state)
{
    measure(state);
}

void BM_ClickToFirstAudio_Downloaded(benchmark::State &state)
{
    // A static initialiser runs once, so the 20 repetitions share one download, made before any
    // click is timed.
    static const bool downloaded = (rig().download(), true);
    benchmark::DoNotOptimize(downloaded);
    measure(state);
}

// The first play of a process, which loads libmpv, and the play after it.
// Needs a process of its own: first_play_bench.py starts one per
// measurement.
void BM_FirstPlayAfterStart(benchmark::State &state)
{
    // Also catches a repetition of this benchmark: one run makes two clicks, so a second run would
    // find the count at 2 and no longer measure a first play.
    if (rig().clicks > 0) {
        state.SkipWithError("another play came first: run this benchmark alone");
        return;
    }
    for (auto _ : state) {
        const auto first = rig().clickToFirstAudio();
        rig().stop();
        const auto second = rig().clickToFirstAudio();
        rig().stop();
        // Manual time is in seconds, while the counters are scaled to milliseconds: 0.25 s gives a
        // first_ms of 250.
        state.SetIterationTime(first.count());
        state.counters["first_ms"] = first.count() * 1e3;
        state.counters["second_ms"] = second.count() * 1e3;
    }
}

BENCHMARK(BM_FirstPlayAfterStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// Twenty clicks each; the median is the figure that counts.
BENCHMARK(BM_ClickToFirstAudio_Streamed)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);
// One iteration per repetition makes each click a sample of its own, so the median is taken over
// 20 values; 20 iterations in one run would yield only their mean.
BENCHMARK(BM_ClickToFirstAudio_Downloaded)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return orvo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
