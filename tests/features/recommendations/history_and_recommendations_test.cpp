/*
 * Runs the listening history and recommendation repositories against a scripted HTTP server and
 * checks both the requests they send and what they make of good and bad answers. A typical server
 * test scripts a route, runs a repository coroutine to its end with runTask, then inspects the
 * result, the recorded requests or the captured log. Scripting the same method and path again
 * replaces the earlier answer, so one test can walk through several. History reads drop the whole
 * list on one bad entry, while recommendation parsing drops just the bad element. The last test
 * puts the providers in a container and counts requests to see how they rebuild.
 */
#include "core/async/run_task.h"
#include "core/network/api_client.h"
#include "core/network/api_client_provider.h"
#include "features/recommendations/data/history_repository.h"
#include "features/recommendations/data/recommendation_repository.h"
#include "features/recommendations/recommendations_providers.h"
#include "support/log_capture.h"
#include "support/scripted_http_server.h"
#include "support/snack_bar_recorder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;
using orvo::testing::SnackBarRecorder;

namespace {

// Text that does not parse, or is not an object at the top, gives an empty object instead of an
// error, so a typo in a literal shows up as a failed comparison.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonArray array(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

QStringList idsOf(const QList<Track> &tracks)
{
    QStringList ids;
    for (const Track &track : tracks)
        ids.append(track.id);
    return ids;
}

// GoogleTest builds a new fixture for each test, so request counts and log lines start from zero
// every time. Within one test they add up over all the calls made.
class BackendTest : public ::testing::Test {
protected:
    std::shared_ptr<ApiClient> client()
    {
        auto client = ApiClient::create(server.baseUrl(), {},
                                        {std::chrono::seconds(2), std::chrono::seconds(2)});
        client->setTokenSource(
            []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("T"); });
        client->setOnUnauthorised([]() -> QCoro::Task<> { co_return; });
        return client;
    }

    ScriptedHttpServer server;
    SnackBarRecorder snacks;
    LogCapture log;
};

// ---- listening history ----

TEST_F(BackendTest, ListenIsPostedWithItsKeysInOrderAndNullsForAbsentValues)
{
    server.route("POST", "/api/history", ScriptedResponse::json(201, QJsonObject{}));
    HistoryRepository history(client());
    Track track;
    track.id = QStringLiteral("qobuz_1");
    track.title = QStringLiteral("Song");
    track.artistName = QStringLiteral("Band");
    track.durationMs = 61000;
    runTask(history.addListen(track));

    ASSERT_EQ(server.count("POST", "/api/history"), 1);
    // The raw bytes are compared because key order is part of what is tested. QJsonObject sorts
    // its keys and compares without regard to order, so the parsed check below could not notice a
    // changed order.
    EXPECT_EQ(server.requests().last().body,
              QByteArray(R"({"track_id":"qobuz_1","isrc":null,"title":"Song","artist":"Band",)"
                         R"("cover_url":null,"duration_ms":61000})"));
    EXPECT_EQ(server.requests().last().json().toObject(),
              object(R"({"track_id":"qobuz_1","isrc":null,"title":"Song","artist":"Band",
                         "cover_url":null,"duration_ms":61000})"));
}

TEST(HistoryEntry, KeysComeInTheBackendsOrder)
{
    Track track;
    track.id = QStringLiteral("7");
    track.title = QStringLiteral("T");
    track.artistName = QStringLiteral("A");
    track.isrc = QStringLiteral("I");
    track.coverUrl = QStringLiteral("http://c");
    track.durationMs = 5;
    EXPECT_EQ(HistoryRepository::entryFor(track).toJson(),
              QByteArray(R"({"track_id":"7","isrc":"I","title":"T","artist":"A",)"
                         R"("cover_url":"http://c","duration_ms":5})"));
}

TEST_F(BackendTest, FailedListenIsLoggedAndNotThrown)
{
    server.route("POST", "/api/history", ScriptedResponse::json(500, QJsonObject{}));
    HistoryRepository history(client());
    Track track;
    track.id = QStringLiteral("1");
    // addListen handles the 500 itself: the caller sees normal completion and the failure is left
    // as one log line. The request count of one below shows that the post is not repeated.
    EXPECT_NO_THROW(runTask(history.addListen(track)));
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Failed to add listen history: ")).size(), 1);
    EXPECT_EQ(server.count("POST", "/api/history"), 1);
}

// One bad entry empties the whole list, even when the entries before it are well formed. The name
// of a case is printed if its check fails.
TEST_F(BackendTest, RecentListensAreAllOrNothing)
{
    struct Case {
        const char *name;
        const char *body;
        QStringList ids;
    };
    const Case cases[] = {
        {"well formed, order kept",
         R"([{"track_id":"b","title":"B","artist":"X","isrc":null,"cover_url":null,"duration_ms":null},
             {"track_id":"a","title":"A","artist":"Y","isrc":"I","cover_url":"http://c","duration_ms":5}])",
         {"b", "a"}},
        {"one entry without track_id",
         R"([{"track_id":"b","title":"B","artist":"X"},{"title":"A","artist":"Y"}])",
         {}},
        {"an entry that is not an object", R"([{"track_id":"b","title":"B","artist":"X"},3])", {}},
        {"a number where a string belongs",
         R"([{"track_id":"b","title":"B","artist":"X","isrc":7}])",
         {}},
        {"a fractional duration",
         R"([{"track_id":"b","title":"B","artist":"X","duration_ms":1.5}])",
         {}},
        {"not a list", R"({"track_id":"b"})", {}},
    };
    HistoryRepository history(client());
    for (const Case &c : cases) {
        server.route("GET", "/api/history",
                     ScriptedResponse::text(200, c.body, "application/json"));
        EXPECT_EQ(idsOf(runTask(history.getRecentListens())), c.ids) << c.name;
    }
    server.route("GET", "/api/history", ScriptedResponse::json(500, QJsonObject{}));
    EXPECT_TRUE(runTask(history.getRecentListens()).isEmpty());
    // Five malformed bodies and the 500 make six lines. The well-formed case adds none.
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Failed to get history: ")).size(), 6);
}

TEST_F(BackendTest, RecentListenIsReadIntoATrack)
{
    const Track track = HistoryRepository::trackFromEntry(object(
        R"({"track_id":"a","title":"A","artist":"Y","isrc":"I","cover_url":"http://c","duration_ms":null})"));
    Track expected;
    expected.id = QStringLiteral("a");
    expected.title = QStringLiteral("A");
    expected.artistName = QStringLiteral("Y");
    expected.isrc = QStringLiteral("I");
    expected.coverUrl = QStringLiteral("http://c");
    // A null duration_ms is read as 0, whereas the fractional 1.5 in the test above is refused.
    expected.durationMs = 0;
    EXPECT_EQ(track, expected);
}

TEST(RecentlyPlayed, FirstOccurrenceWinsAndTwentyAtMost)
{
    QList<Track> tracks;
    for (int i = 0; i < 30; ++i) {
        Track track;
        // Ids run from 0 to 24 and then repeat 0 to 4, so the 30 tracks hold 25 different ids,
        // still more than the limit of 20.
        track.id = QString::number(i % 25);
        track.title = QString::number(i);
        tracks.append(track);
    }
    tracks.prepend(tracks.at(3));
    const QList<Track> kept = distinctTracks(tracks, 20);
    ASSERT_EQ(kept.size(), 20);
    // The copy put in front claims id 3, so its later occurrence is skipped: the kept ids run 3,
    // 0, 1, 2, 4 and on up to 19.
    EXPECT_EQ(kept.at(0).id, QStringLiteral("3"));
    EXPECT_EQ(kept.at(1).id, QStringLiteral("0"));
    EXPECT_EQ(kept.at(3).id, QStringLiteral("2"));
    EXPECT_EQ(kept.at(4).id, QStringLiteral("4"));
}

// ---- recommendations and the context radio ----

TEST(RecommendationParsing, BadElementsAreSkippedOneByOne)
{
    // Element by element: "a" is kept, the numeric id is dropped, the plain string is dropped, "b"
    // is dropped for its text duration, "c" is kept because null counts as absent, and the empty
    // object is kept with an empty id.
    const QList<Track> tracks = RecommendationRepository::parseTracks(array(R"([
        {"id":"a","title":"A","artist_name":"X","duration_ms":7.9,"cover_url":"http://c",
         "artist_id":"9","album_title":"Al","album_id":"qobuz_5","isrc":"I"},
        {"id":123,"title":"bad id"},
        "not an object",
        {"id":"b","duration_ms":"long"},
        {"id":"c","title":null},
        {}
    ])"));
    ASSERT_EQ(idsOf(tracks), (QStringList{"a", "c", ""}));
    Track first;
    first.id = QStringLiteral("a");
    first.title = QStringLiteral("A");
    first.artistName = QStringLiteral("X");
    // The fraction is cut off, not rounded: 7.9 gives 7.
    first.durationMs = 7;
    first.coverUrl = QStringLiteral("http://c");
    first.artistId = QStringLiteral("9");
    first.albumTitle = QStringLiteral("Al");
    first.albumId = QStringLiteral("qobuz_5");
    first.isrc = QStringLiteral("I");
    EXPECT_EQ(tracks.at(0), first);
    EXPECT_EQ(tracks.at(1).title, QString());
    EXPECT_FALSE(tracks.at(2).coverUrl.has_value());
}

QJsonArray radio(int count, const QString &prefix = QStringLiteral("r"))
{
    QJsonArray tracks;
    for (int i = 0; i < count; ++i)
        tracks.append(QJsonObject{{"id", prefix + QString::number(i)}, {"title", "T"}});
    return tracks;
}

TEST_F(BackendTest, AutoplayAsksByArtistDropsTheSeedAndKeepsTen)
{
    RecommendationRepository repository(client());
    Track seed;
    seed.id = QStringLiteral("r4");
    // The ampersand must be percent-encoded in the request. Sent raw, it would end the parameter
    // and artist_name would arrive as "Nina " alone.
    seed.artistName = QStringLiteral("Nina & Co");

    server.route("GET", "/api/context_radio", ScriptedResponse::json(200, radio(15)));
    const QList<Track> fifteen = runTask(repository.getAutoplayTracks(seed));
    // Fifteen tracks come back as r0 to r14. Removing the seed r4 leaves fourteen, and the first
    // ten of these end at r10.
    EXPECT_EQ(idsOf(fifteen),
              (QStringList{"r0", "r1", "r2", "r3", "r5", "r6", "r7", "r8", "r9", "r10"}));
    const auto &request = server.requests().last();
    EXPECT_EQ(request.query.queryItemValue("artist_name", QUrl::FullyDecoded), seed.artistName);
    EXPECT_EQ(request.query.queryItemValue("limit"), QStringLiteral("15"));

    server.route("GET", "/api/context_radio", ScriptedResponse::json(200, radio(4)));
    EXPECT_EQ(idsOf(runTask(repository.getAutoplayTracks(seed))),
              (QStringList{"r0", "r1", "r2", "r3"}));

    server.route("GET", "/api/context_radio", ScriptedResponse::json(503, QJsonObject{}));
    EXPECT_TRUE(runTask(repository.getAutoplayTracks(seed)).isEmpty());
    // An object where a list belongs is treated as a failure too: the result is empty and it adds
    // the second log line.
    server.route("GET", "/api/context_radio", ScriptedResponse::json(200, QJsonObject{}));
    EXPECT_TRUE(runTask(repository.getAutoplayTracks(seed)).isEmpty());
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Autoplay Error: ")).size(), 2);
}

TEST_F(BackendTest, RecommendationsAskForTwentyAndNeverFail)
{
    RecommendationRepository repository(client());
    server.route("GET", "/api/recommendations", ScriptedResponse::json(200, radio(25)));
    // The limit of 20 is a request to the backend alone. When 25 tracks come back, all 25 are
    // passed on.
    EXPECT_EQ(runTask(repository.getRecommendations()).size(), 25);
    EXPECT_EQ(server.requests().last().query.queryItemValue("limit"), QStringLiteral("20"));
    server.route("GET", "/api/recommendations", ScriptedResponse::json(500, QJsonObject{}));
    EXPECT_TRUE(runTask(repository.getRecommendations()).isEmpty());
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Recommendations Error: ")).size(), 1);
}

TEST_F(BackendTest, RecommendationsFollowTheRecentlyPlayedList)
{
    server.route(
        "GET", "/api/history",
        ScriptedResponse::json(200, array(R"([{"track_id":"h","title":"H","artist":"A"}])")));
    server.route("GET", "/api/recommendations", ScriptedResponse::json(200, radio(2)));
    graph::ProviderContainer container({graph::overrideWithValue(apiClientProvider, client())});
    // The subscription is held until the end of the test, so the provider keeps a listener through
    // the invalidations below.
    auto keep = container.listen(recommendationsProvider, [](const auto &) {});
    EXPECT_EQ(idsOf(runTask(container.readFuture(recommendationsProvider))),
              (QStringList{"r0", "r1"}));
    // This reads the list already fetched for the recommendations. The history count of 2 further
    // down covers the first build and one invalidation, which leaves no room for a third request.
    EXPECT_EQ(idsOf(runTask(container.readFuture(recentlyPlayedProvider))), QStringList{"h"});

    container.invalidate(recentlyPlayedProvider);
    runTask(container.readFuture(recommendationsProvider));
    EXPECT_EQ(server.count("GET", "/api/history"), 2);
    EXPECT_EQ(server.count("GET", "/api/recommendations"), 2);

    // The history changes again while a build waits for it: only the latest
    // build asks for recommendations.
    container.invalidate(recentlyPlayedProvider);
    container.invalidate(recentlyPlayedProvider);
    runTask(container.readFuture(recommendationsProvider));
    // Both invalidations reach the history, 2 + 2 = 4, but the superseded build stops before its
    // own request, so recommendations go from 2 to 3.
    EXPECT_EQ(server.count("GET", "/api/history"), 4);
    EXPECT_EQ(server.count("GET", "/api/recommendations"), 3);
}

} // namespace
