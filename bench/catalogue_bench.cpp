/*
 * Times how long a search answer takes to map and cache, and how long an album takes to load from
 * the local database while the backend refuses connections. Each benchmark opens its own database
 * in a temporary folder and drives the coroutine calls to their end with runTask. The two search
 * benchmarks do the same work and differ only in whether the wait for the writes is timed. That
 * wait relies on the database running its statements in order.
 */
#include "bench_main.h"
#include "bench_fixtures.h"
#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "core/network/deezer_client.h"
#include "core/network/qobuz_client.h"
#include "database/app_database.h"
#include "database/track_cache_dao.h"
#include "features/albums/data/album_repository.h"
#include "features/search/data/search_repository.h"
#include "features/search/domain/search_answer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orvo;
using namespace std::chrono_literals;

namespace {

// At 12 tracks an album, 10,000 tracks fill albums 0 to 833, and the last one gets only 4 (9,996
// to 9,999). Album 400, the one looked up, is full: it holds tracks 4,800 to 4,811.
constexpr int cachedTrackCount = 10'000;
constexpr int tracksPerAlbum = 12;

// A full answer of the backend: 25 tracks, 25 albums, 25 artists.
QJsonObject searchAnswer()
{
    QJsonArray tracks;
    QJsonArray albums;
    QJsonArray artists;
    // Five tracks share an album through i / 5, so the 25 tracks name the albums qobuz_30000 to
    // qobuz_30004. The album list uses deezer_ ids, so those numbers overlap without the ids being
    // equal.
    for (int i = 0; i < 25; ++i) {
        tracks.append(
            QJsonObject{{"id", QStringLiteral("qobuz_%1").arg(700000 + i)},
                        {"title", QStringLiteral("Track %1").arg(i)},
                        {"artist_name", "Lumen Drift"},
                        {"artist_id", "4101"},
                        {"album_title", QStringLiteral("Album %1").arg(i / 5)},
                        {"album_id", QStringLiteral("qobuz_%1").arg(30000 + i / 5)},
                        {"duration_ms", 215000 + i},
                        {"cover_url", "https://img.example/cover.jpg"},
                        {"isrc", QStringLiteral("FRORV25%1").arg(i, 5, 10, QLatin1Char('0'))}});
        albums.append(QJsonObject{{"id", QStringLiteral("deezer_%1").arg(30000 + i)},
                                  {"title", QStringLiteral("Album %1").arg(i)},
                                  {"artist_name", "Lumen Drift"},
                                  {"artist_id", "4101"},
                                  {"cover_url", "https://img.example/cover.jpg"},
                                  {"release_date", "2021-04-16"},
                                  {"track_count", 12}});
        artists.append(QJsonObject{{"id", QStringLiteral("qobuz_%1").arg(4000 + i)},
                                   {"name", QStringLiteral("Artist %1").arg(i)},
                                   {"cover_url", "https://img.example/artist.jpg"}});
    }
    return {{"tracks", tracks}, {"albums", albums}, {"artists", artists}};
}

// The folder stays with the caller and must outlive the database; the benchmarks declare it first,
// so it is destroyed last.
std::shared_ptr<AppDatabase> openDatabase(const QTemporaryDir &dir)
{
    return std::make_shared<AppDatabase>(DatabaseConnection::forFile(dir.filePath("bench.db")));
}

// Waits until every write started so far has landed: statements run in order.
void settle(AppDatabase &db)
{
    // No benchmark stores a track with this id. Only the read's place behind the queued writes
    // matters, so its result is dropped.
    runTask(db.trackCacheDao().getTrack(QStringLiteral("settle")), 2min);
}

// Mapping one answer and writing all 75 items to the cache.
void BM_SearchAnswerMapAndCache(benchmark::State &state)
{
    QTemporaryDir dir;
    auto db = openDatabase(dir);
    // One statement before the loop keeps any setup the database still has to do out of the first
    // iteration.
    settle(*db);
    // The loop calls only startCacheWrites here, so the client is null and the playlist source
    // yields an empty list.
    SearchRepository repository(nullptr, db,
                                []() -> QCoro::Task<QList<Playlist>> { co_return {}; });
    const QJsonObject answer = searchAnswer();
    // The JSON is built once, outside the loop, while fromJson runs inside it and is timed. Each
    // iteration writes the same 75 ids, so from the second one on the rows already exist.
    for (auto _ : state) {
        repository.startCacheWrites(SearchAnswer::fromJson(answer));
        // Timed on purpose: without it the iteration would end with writes still queued. It adds
        // the cost of one small lookup.
        settle(*db);
    }
}
BENCHMARK(BM_SearchAnswerMapAndCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the search itself waits for: mapping, and starting the cache writes.
void BM_SearchAnswerMapAndStartWrites(benchmark::State &state)
{
    QTemporaryDir dir;
    auto db = openDatabase(dir);
    settle(*db);
    SearchRepository repository(nullptr, db,
                                []() -> QCoro::Task<QList<Playlist>> { co_return {}; });
    const QJsonObject answer = searchAnswer();
    for (auto _ : state) {
        repository.startCacheWrites(SearchAnswer::fromJson(answer));
        // The writes land while the clock stands still. Without this wait they would pile up, and
        // later iterations would run against a growing backlog.
        state.PauseTiming();
        settle(*db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchAnswerMapAndStartWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

// An album page opened offline, its album among 10k cached tracks.
void BM_GetAlbumFromCache(benchmark::State &state)
{
    QTemporaryDir dir;
    auto db = openDatabase(dir);
    QList<CachedTracksCompanion> tracks;
    for (int i = 0; i < cachedTrackCount; ++i) {
        auto track = CachedTracksCompanion::insert(QStringLiteral("qobuz_%1").arg(i),
                                                   QStringLiteral("Track %1").arg(i));
        track.artistId = std::optional<QString>("4101");
        track.artistName = std::optional<QString>("Lumen Drift");
        track.albumId = std::optional(QStringLiteral("qobuz_album_%1").arg(i / tracksPerAlbum));
        track.albumTitle = std::optional(QStringLiteral("Album %1").arg(i / tracksPerAlbum));
        track.durationMs = qint64(180'000 + i);
        track.coverUrl = std::optional<QString>("https://img.example/cover.jpg");
        tracks.append(track);
    }
    runTask(db->trackCacheDao().upsertTracks(tracks), 2min);
    // The id must match the albumId pattern given to the tracks above and stay within 0 to 833, or
    // the lookup would find no tracks.
    auto album = CachedAlbumsCompanion::insert("qobuz_album_400", "Album 400");
    album.trackCount = tracksPerAlbum;
    runTask(db->trackCacheDao().upsertAlbum(album), 2min);

    // Both clients share one ApiClient aimed at an origin that refuses connections, which leaves
    // the cache as the source of the album. The limiters get 0 ms so that rate limiting does not
    // pad the figure.
    auto api = ApiClient::create(orvo::bench::unreachableOrigin(), {});
    AlbumRepository repository(std::make_shared<QobuzClient>(api, RateLimiter(0ms)),
                               std::make_shared<DeezerClient>(api, RateLimiter(0ms)), db);
    for (auto _ : state) {
        const auto found = runTask(repository.getAlbum(QStringLiteral("qobuz_album_400")), 2min);
        // An empty or partial album would return sooner and pass for a good time, so the result
        // must hold all 12 tracks.
        if (!found || found->tracks.size() != tracksPerAlbum)
            state.SkipWithError("the cached album was not found");
    }
}
BENCHMARK(BM_GetAlbumFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The message handler stays installed for the whole process, so it drops the Qt warnings of the
// search benchmarks too. Take it out while looking into a failure.
int main(int argc, char **argv)
{
    // The unreachable relay is reported on every lookup; keep the figures readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return orvo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
