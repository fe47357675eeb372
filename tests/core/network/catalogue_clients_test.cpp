/*
 * Drives the Qobuz and Deezer catalogue clients against a scripted local HTTP server, checking the
 * paths and queries they send, how a failed request reaches its caller and how the rate limiters
 * queue requests. The clients share one ApiClient, and the default routes give the same JSON, so
 * tests tell requests apart by what the server recorded. Clients with a zero interval serve the
 * request shape tests. The paced pair draws its limiters from one HeldPauses, whose event a test
 * has to fire before a queued request can go on.
 */
#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "core/network/deezer_client.h"
#include "core/network/qobuz_client.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo;
using namespace std::chrono_literals;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;

namespace {

const QJsonObject kAnswer{{"id", 1}};

// Pauses of the limiter are held until the test releases them.
struct HeldPauses {
    RateLimiter limiter(std::chrono::milliseconds interval)
    {
        // The pause callback captures this object, so it must outlive the limiters it hands out.
        return RateLimiter(interval, &std::chrono::steady_clock::now,
                           [this](std::chrono::milliseconds duration) -> QCoro::Task<> {
                               // A limiter asks for a zero pause when nothing has to be waited
                               // for, as before its first request. Counting positive durations
                               // alone keeps held equal to the requests that are really stuck.
                               if (duration > 0ms) {
                                   ++held;
                                   co_await release;
                               } else {
                                   // Even a zero pause goes through the event loop, so a request
                                   // does not start inside the call that queued it.
                                   co_await QCoro::sleepFor(0ms);
                               }
                           });
    }
    int held = 0;
    AsyncEvent release;
};

class CatalogueClientsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *path : {"/api/qobuz/album/get", "/api/qobuz/artist/get",
                                 "/api/qobuz/track/get", "/api/qobuz/playlist/get"})
            server_.route("GET", path, ScriptedResponse::json(200, kAnswer));
        server_.route("GET", "/api/deezer/api/album/302127", ScriptedResponse::json(200, kAnswer));
        server_.route("GET", "/api/deezer/api/artist/27", ScriptedResponse::json(200, kAnswer));
        // The playlist route holds the full prefixed id, while the album and artist routes hold
        // the bare number: Deezer playlists are asked for with the prefix left on.
        server_.route("GET", "/api/deezer/api/playlist/deezer_908622001",
                      ScriptedResponse::json(200, kAnswer));
        // The server sees paths decoded: "?" here was "%3F" on the wire.
        server_.route("GET", "/api/deezer/api/album/1?x=2", ScriptedResponse::json(200, kAnswer));
    }

    // Needs at least one recorded request. It returns a reference into the server's record, so
    // read it before the next request is sent.
    const orvo::testing::RecordedRequest &last() const { return server_.requests().last(); }

    // Members are built in this order and destroyed in reverse: the server must come first because
    // api_ takes its base URL from it.
    ScriptedHttpServer server_;
    orvo::testing::SnackBarRecorder snacks_;
    std::shared_ptr<ApiClient> api_ = ApiClient::create(server_.baseUrl(), {}, {2s, 2s});
    // Without pauses, for the request shapes.
    QobuzClient qobuz_{api_, RateLimiter(0ms)};
    DeezerClient deezer_{api_, RateLimiter(0ms)};
    // With their real intervals, whose pauses the test releases.
    HeldPauses pauses_;
    // pauses_ has to stay declared above the paced clients, since their limiters keep a pointer to
    // it. Each client gets its own limiter, but both count into the same held and wait on the same
    // release.
    QobuzClient pacedQobuz_{api_, pauses_.limiter(QobuzClient::minimumInterval)};
    DeezerClient pacedDeezer_{api_, pauses_.limiter(DeezerClient::minimumInterval)};
};

} // namespace

TEST_F(CatalogueClientsTest, QobuzRequestsCarryTheBareSourceId)
{
    const struct {
        const char *name;
        // Kept as a callable so that a request is made in its own turn of the loop. Tasks created
        // with the table would be queued together, and last() could then belong to another case.
        std::function<QCoro::Task<QJsonObject>()> call;
        const char *path;
        QList<QPair<QString, QString>> query;
    } cases[] = {
        {"album, prefixed",
         [&] { return qobuz_.getAlbum("qobuz_0060254"); },
         "/api/qobuz/album/get",
         {{"album_id", "0060254"}}},
        {"album, bare",
         [&] { return qobuz_.getAlbum("0060254"); },
         "/api/qobuz/album/get",
         {{"album_id", "0060254"}}},
        {"artist with albums",
         [&] { return qobuz_.getArtist("qobuz_4101"); },
         "/api/qobuz/artist/get",
         {{"artist_id", "4101"}, {"extra", "albums"}, {"limit", "50"}}},
        {"track",
         [&] { return qobuz_.getTrack("qobuz_700101"); },
         "/api/qobuz/track/get",
         {{"track_id", "700101"}}},
        {"a foreign prefix is kept",
         [&] { return qobuz_.getTrack("deezer_5"); },
         "/api/qobuz/track/get",
         {{"track_id", "deezer_5"}}},
        {"playlist with tracks",
         [&] { return qobuz_.getPlaylist("qobuz_9001"); },
         "/api/qobuz/playlist/get",
         {{"playlist_id", "9001"}, {"extra", "tracks"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // runTask returns once the answer is in, so last() below is the request of this case.
        EXPECT_EQ(runTask(c.call()), kAnswer);
        EXPECT_EQ(last().path, c.path);
        auto query = last().query.queryItems(QUrl::FullyDecoded);
        auto expected = c.query;
        // Sorting both lists makes the comparison independent of the order in which the client
        // adds its parameters, yet a missing, extra or repeated one still fails.
        std::sort(query.begin(), query.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(query, expected);
    }
}

TEST_F(CatalogueClientsTest, DeezerIdsGoIntoThePath)
{
    const struct {
        const char *name;
        std::function<QCoro::Task<QJsonObject>()> call;
        const char *path;
    } cases[] = {
        {"album, prefixed", [&] { return deezer_.getAlbum("deezer_302127"); },
         "/api/deezer/api/album/302127"},
        {"album, bare", [&] { return deezer_.getAlbum("302127"); }, "/api/deezer/api/album/302127"},
        {"artist", [&] { return deezer_.getArtist("deezer_27"); }, "/api/deezer/api/artist/27"},
        {"playlist keeps its prefix", [&] { return deezer_.getPlaylist("deezer_908622001"); },
         "/api/deezer/api/playlist/deezer_908622001"},
        // An id stays one path segment: it never adds a query or a path.
        {"reserved characters are encoded", [&] { return deezer_.getAlbum("1?x=2"); },
         "/api/deezer/api/album/1?x=2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runTask(c.call()), kAnswer);
        EXPECT_EQ(last().path, c.path);
        // Matters most for the id "1?x=2": sent unencoded, it would arrive as path ".../album/1"
        // with the query "x=2", and both checks would fail.
        EXPECT_TRUE(last().query.isEmpty());
    }
}

TEST_F(CatalogueClientsTest, TransportErrorsReachTheCallerAndTheNextRequestStillRuns)
{
    // Both requests below use this path, so the answers are told apart by order: the first to
    // arrive gets the 404, the second gets kAnswer.
    server_.routeSequence("GET", "/api/qobuz/album/get",
                          {ScriptedResponse::json(404, QJsonObject{{"message", "No result"}}),
                           ScriptedResponse::json(200, kAnswer)});
    // Both requests are queued before either is awaited, so the second is already behind the first
    // when that one fails.
    auto failing = pacedQobuz_.getAlbum("qobuz_1");
    auto next = pacedQobuz_.getAlbum("qobuz_2");
    EXPECT_THROW(runTask(std::move(failing)), TransportError);
    // The second request must have reached its pause before the event is fired. That it gets there
    // at all shows that the failure did not stop the queue.
    waitUntil([&] { return pauses_.held == 1; });
    pauses_.release.fire();
    EXPECT_EQ(runTask(std::move(next)), kAnswer);
}

TEST_F(CatalogueClientsTest, QobuzAndDeezerNeverWaitForEachOther)
{
    // The first request has no predecessor to keep a distance from, so it passes without a held
    // pause.
    EXPECT_EQ(runTask(pacedQobuz_.getAlbum("qobuz_1")), kAnswer);
    // The second Qobuz request waits for its pause; Deezer goes ahead.
    auto waiting = pacedQobuz_.getAlbum("qobuz_2");
    // With a shared queue this would be stuck behind the waiting Qobuz request, as release has not
    // been fired yet.
    EXPECT_EQ(runTask(pacedDeezer_.getAlbum("deezer_302127")), kAnswer);
    EXPECT_EQ(server_.count("GET", "/api/qobuz/album/get"), 1);
    // The one held pause is the second Qobuz request; Deezer's first request adds none.
    EXPECT_EQ(pauses_.held, 1);
    pauses_.release.fire();
    EXPECT_EQ(runTask(std::move(waiting)), kAnswer);
    EXPECT_EQ(server_.count("GET", "/api/qobuz/album/get"), 2);
}
