// Memory of one large download: the body is streamed to disk, so the peak
// resident size must stay near the idle figure whatever the file size.
#include "bench_main.h"
#include "core/async/run_task.h"
#include "features/downloads/data/file_download.h"

#include "../tests/support/streaming_http_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kB (VmRSS: now, VmHWM: peak).
double statusKb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1));
    }
    return 0.0;
}

// Lets the peak resident size start again from the current one.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

constexpr qint64 kSize = 50 * 1024 * 1024;

// Resident size before the first transfer, and the peak over all of them.
struct Memory {
    double idleMb = 0.0;
    double peakMb = 0.0;
};

template <typename Download> void measure(benchmark::State &state, Download download)
{
    orvo::testing::StreamingHttpServer server;
    server.respond = [](const auto &) {
        return orvo::testing::StreamingHttpServer::Answer{.size = kSize};
    };
    QNetworkAccessManager http;
    QTemporaryDir dir;
    const QNetworkRequest request(QUrl(server.baseUrl() + "/api/stream"));
    Memory memory;
    memory.idleMb = statusKb("VmRSS") / 1024.0;
    resetPeak();
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("track"));
        QFile::remove(path);
        if (download(http, request, path) != kSize)
            state.SkipWithError("the download does not have the served length");
    }
    memory.peakMb = statusKb("VmHWM") / 1024.0;
    state.counters["idle_MB"] = memory.idleMb;
    state.counters["peak_MB"] = memory.peakMb;
    state.counters["growth_MB"] = memory.peakMb - memory.idleMb;
    state.SetBytesProcessed(state.iterations() * kSize);
}

// The program's way: streamed to a file.
void BM_Download50MBToFile(benchmark::State &state)
{
    measure(state, [](QNetworkAccessManager &http, const QNetworkRequest &request,
                      const QString &path) {
        orvo::runTask(orvo::downloadToFile(http, request, path, {}), std::chrono::minutes(5));
        return QFileInfo(path).size();
    });
}
BENCHMARK(BM_Download50MBToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// For comparison: the whole body read into memory, which the measurement
// must show as about 50 MB of growth.
void BM_Download50MBIntoMemory(benchmark::State &state)
{
    measure(state,
            [](QNetworkAccessManager &http, const QNetworkRequest &request, const QString &) {
                QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(http.get(request));
                orvo::waitUntil([&] { return reply->isFinished(); }, std::chrono::minutes(5));
                return static_cast<qint64>(reply->readAll().size());
            });
}
BENCHMARK(BM_Download50MBIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return orvo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
