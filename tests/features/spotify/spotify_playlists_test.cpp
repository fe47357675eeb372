#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/platform/secure_store_provider.h"
#include "features/spotify/data/spotify_service.h"
#include "features/spotify/domain/spotify_error.h"
#include "features/spotify/spotify_providers.h"
#include "spotify_test_support.h"
#include "support/fake_secure_store.h"
#include "support/log_capture.h"
#include "support/scripted_http_server.h"

#include <QJsonArray>
#include <QSet>
#include <QUrlQuery>

#include <gtest/gtest.h>

#ifdef ORVO_STANDIN_BINARY
#include "standin/standin_process.h"
#endif

using namespace orvo;
using orvo::testing::browse;
using orvo::testing::FakeSecureStore;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;

namespace {

const QString kClientId = "00112233445566778899aabbccddeeff";
const QString kClientSecret = "ffeeddccbbaa99887766554433221100";

// Runs the task to its end and turns a thrown SpotifyError into its message. The task's value is
// dropped, and an empty result means that nothing was thrown, so comparing with a non-empty text
// also catches an unexpected success. Exceptions of other types pass through and fail the test.
template <typename T> QString errorOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const SpotifyError &error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(SpotifyPlaylistIdTest, TakesTheSegmentAfterPlaylist)
{
    struct Case {
        QString link;
        QString id; // empty: refused
    };
    // The id ends at the query or at a trailing slash, and a language segment before playlist does
    // no harm: /intl-fr/playlist/0rvoQuiet/ gives 0rvoQuiet. Links to other kinds of page, missing
    // ids, and segments with escaped slashes or an ampersand are refused. The id becomes a segment
    // of the API path, where such characters would change the address.
    const QList<Case> cases = {
        {"https://open.spotify.com/playlist/37i9dQZF1DXcBWIGoYBM5M?si=abc",
         "37i9dQZF1DXcBWIGoYBM5M"},
        {"https://open.spotify.com/intl-fr/playlist/0rvoQuiet/", "0rvoQuiet"},
        {"https://open.spotify.com/album/4aawyAB9vmqN3uQ7FjRGTy", ""},
        {"https://open.spotify.com/playlist/", ""},
        {"https://open.spotify.com/playlist", ""},
        {"https://open.spotify.com/playlist/..%2F..%2Fme?si=1", ""},
        {"https://open.spotify.com/playlist/abc&x=1", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        // Here a normal return is the failure: ADD_FAILURE is reached only if the parser did not
        // throw.
        if (c.id.isEmpty()) {
            try {
                spotifyPlaylistId(c.link);
                ADD_FAILURE() << "accepted " << c.link.toStdString();
            } catch (const SpotifyError &error) {
                // The words are the same for each refused link, whether the id is missing,
                // malformed or the link is empty.
                EXPECT_EQ(error.message(), "Invalid Spotify playlist URL");
            }
        } else {
            EXPECT_EQ(spotifyPlaylistId(c.link), c.id) << c.link.toStdString();
        }
    }
}

#ifdef ORVO_STANDIN_BINARY

// The demo account of the stand-in: two playlists of its own (one of 130
// entries with local files and a removed track, one with null images) and a
// followed one of someone else.
class SpotifyStandinReadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        standin_ = new StandinProcess({"--spotify-client-id", kClientId.toStdString(),
                                       "--spotify-client-secret", kClientSecret.toStdString()});
    }
    static void TearDownTestSuite()
    {
        delete standin_;
        standin_ = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, which would otherwise use service_
        // while it is still null.
        ASSERT_NE(standin_->port(), 0);
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(standin_->port());
        SpotifySettings settings;
        settings.accountsOrigin = origin + "/spotify-accounts";
        settings.apiOrigin = origin + "/spotify-api";
        settings.clientId = kClientId;
        settings.clientSecret = kClientSecret;
        // Picked at run time, as a fixed number could already be taken by another process on the
        // machine.
        settings.loopbackPort = ScriptedHttpServer::closedPort();
        // Takes the place of the browser: it only records the address for connect() to visit, and
        // returns true as if a window had opened.
        settings.openBrowser = [this](const QUrl &url) {
            authorizeUrl_ = url;
            return true;
        };
        service_ = std::make_unique<SpotifyService>(store_, settings);
    }

    // Plays the user's part in the sign-in. The service's task is started but not awaited;
    // fetching the recorded address yields a redirect, and fetching the redirect's target delivers
    // the answer the task is waiting for. Awaiting the task first would hang, since nobody else
    // visits the address.
    void connect()
    {
        auto connecting = service_->connect();
        // Relies on the service having called openBrowser before its task first hands back
        // control; otherwise authorizeUrl_ would still be empty.
        const QUrl back = runTask(browse(authorizeUrl_)).location;
        runTask(browse(back));
        runTask(std::move(connecting));
    }

    static inline StandinProcess *standin_ = nullptr;
    // Shared with the service, so a test can plant a token or see that it is gone.
    std::shared_ptr<FakeSecureStore> store_ = std::make_shared<FakeSecureStore>();
    std::unique_ptr<SpotifyService> service_;
    QUrl authorizeUrl_;
};

// The playlist the demo account merely follows must be left out, hence two entries and not three.
TEST_F(SpotifyStandinReadTest, ListsOnlyTheListenersOwnPlaylists)
{
    connect();
    const auto playlists = runTask(service_->getUserPlaylists());
    ASSERT_EQ(playlists.size(), 2);
    EXPECT_EQ(playlists[0].name, "Road Trip Mix");
    EXPECT_EQ(playlists[1].name, "Quiet Evenings");
    EXPECT_TRUE(playlists[0].image.has_value());
    EXPECT_FALSE(playlists[1].image.has_value()); // "images": null
    for (const auto &playlist : playlists) {
        EXPECT_EQ(playlist.owner, "orvo-listener");
        // Only the ending is compared, because the start of the address holds a port known only at
        // run time.
        EXPECT_TRUE(playlist.tracksUrl.endsWith("/v1/playlists/" + playlist.id));
    }
}

TEST_F(SpotifyStandinReadTest, ReadsEveryPageAndKeepsImportableTracksOnce)
{
    connect();
    // Has to exist before the read, so that the line checked at the end is among the captured
    // ones.
    LogCapture log;
    const auto data = runTask(service_->getPlaylistData(
        "https://open.spotify.com/playlist/0rvoRoadTripMix0000001?si=xyz"));
    EXPECT_EQ(data.name, "Road Trip Mix");
    // 130 entries over two pages: one removed track, two local files
    // without ISRC, and repeats of the same catalogue tracks.
    EXPECT_EQ(data.skippedWithoutIsrc, 2);
    // The 130 entries less the removed one leave 129, and each of these must end as a track, as
    // skipped or as a dropped duplicate. With 2 skipped, tracks and duplicates share the other
    // 127.
    EXPECT_EQ(data.tracks.size() + data.skippedWithoutIsrc + data.duplicatesDropped, 129);
    EXPECT_GT(data.tracks.size(), 20);
    // A repeated id would leave this set smaller than the list, which the size comparison after
    // the loop reveals.
    QSet<QString> ids;
    for (const Track &track : data.tracks) {
        EXPECT_TRUE(track.id.startsWith("spotify_")) << track.id.toStdString();
        // The id is made from the ISRC and not from Spotify's own id, so repeats of one recording
        // fall together. A track without an ISRC fails this comparison instead of reading an empty
        // optional.
        EXPECT_EQ(track.id, "spotify_" + track.isrc.value_or("?"));
        EXPECT_FALSE(track.artistName.isEmpty());
        EXPECT_GT(track.durationMs, 0);
        ids.insert(track.id);
    }
    EXPECT_EQ(ids.size(), data.tracks.size());
    // value(0) gives an empty text if no such line was logged, so the check fails without reading
    // past the list. The number logged is that of the tracks kept, not of the entries read.
    EXPECT_EQ(log.linesStartingWith("Found ").value(0),
              QStringLiteral("Found %1 tracks in Spotify playlist!").arg(data.tracks.size()));
}

TEST_F(SpotifyStandinReadTest, RefusedTokenIsDeleted)
{
    struct Case {
        const char *what;
        std::function<QString(SpotifyService &)> call;
        QString message;
    };
    const QList<Case> cases = {
        {"playlists", [](SpotifyService &s) { return errorOf(s.getUserPlaylists()); },
         "Session expired, please reconnect to Spotify"},
        {"playlist data",
         [](SpotifyService &s) {
             return errorOf(
                 s.getPlaylistData("https://open.spotify.com/playlist/0rvoQuietEvenings00002"));
         },
         "Session expired or permissions changed, please reconnect to Spotify"},
    };
    for (const Case &c : cases) {
        // Planted anew for each case, because the case before has just had it deleted.
        store_->values.insert(SpotifyService::kTokenKey, "expired-token");
        EXPECT_EQ(c.call(*service_), c.message) << c.what;
        EXPECT_FALSE(store_->values.contains(SpotifyService::kTokenKey)) << c.what;
        EXPECT_FALSE(runTask(service_->isConnected())) << c.what;
    }
}

// The counterpart of RefusedTokenIsDeleted: a playlist that cannot be found says nothing about the
// session, so the listener stays connected.
TEST_F(SpotifyStandinReadTest, UnknownPlaylistKeepsTheToken)
{
    connect();
    const QString error =
        errorOf(service_->getPlaylistData("https://open.spotify.com/playlist/nosuchplaylist"));
    EXPECT_TRUE(error.startsWith("Failed to fetch from Spotify: ")) << error.toStdString();
    EXPECT_TRUE(runTask(service_->isConnected()));
}

#endif

// Answers the stand-in does not give, scripted.
class SpotifyScriptedReadTest : public ::testing::Test {
protected:
    // A token placed straight in the store spares these tests the sign-in. The service adds its
    // own /v1 path to apiOrigin, which is why the routes here begin with /v1api/v1.
    SpotifyScriptedReadTest()
    {
        store_->values.insert(SpotifyService::kTokenKey, "tok");
        SpotifySettings settings;
        settings.accountsOrigin = server_.baseUrl();
        settings.apiOrigin = server_.baseUrl() + "/v1api";
        service_ = std::make_unique<SpotifyService>(store_, settings);
    }

    // Scripts the two addresses a playlist read uses: the playlist itself for its name, and its
    // items with one answer per page, in the order given. An Undefined name leaves the key out of
    // the answer, which is different from sending null.
    void routePlaylist(const QJsonValue &name, QList<QJsonObject> pages)
    {
        QJsonObject named;
        if (!name.isUndefined())
            named.insert("name", name);
        server_.route("GET", "/v1api/v1/playlists/abc", ScriptedResponse::json(200, named));
        QList<ScriptedResponse> answers;
        for (const auto &page : pages)
            answers.append(ScriptedResponse::json(200, page));
        server_.routeSequence("GET", "/v1api/v1/playlists/abc/items", answers);
    }

    QString link() const { return "https://open.spotify.com/playlist/abc"; }

    // Declared before service_ and so destroyed after it; the service does not outlive its server.
    ScriptedHttpServer server_;
    std::shared_ptr<FakeSecureStore> store_ = std::make_shared<FakeSecureStore>();
    std::unique_ptr<SpotifyService> service_;
};

TEST_F(SpotifyScriptedReadTest, MapsEntriesByTheirRules)
{
    const QJsonObject full{
        {"name", "Full"},
        {"artists", QJsonArray{QJsonObject{{"name", "Ann"}}}},
        {"duration_ms", 1234},
        {"album", QJsonObject{{"images", QJsonArray{QJsonObject{{"url", "c.jpg"}}}}}},
        {"external_ids", QJsonObject{{"isrc", "AA1"}}}};
    // Has no artists or duration and null images, so the second track shows the defaults: Unknown
    // Artist, 0 ms and no cover.
    const QJsonObject bare{{"name", "Bare"},
                           {"album", QJsonObject{{"images", QJsonValue::Null}}},
                           {"external_ids", QJsonObject{{"isrc", "BB2"}}}};
    // Six entries give two tracks. The entry with only null and the CC3 one without a name vanish
    // uncounted, Local counts as skipped for want of an ISRC, and the second full counts as a
    // duplicate of AA1.
    const QJsonArray items{
        QJsonObject{{"item", full}},
        QJsonObject{{"track", bare}}, // the older key
        QJsonObject{{"item", QJsonValue::Null}, {"track", QJsonValue::Null}},
        QJsonObject{{"item", QJsonObject{{"external_ids", QJsonObject{{"isrc", "CC3"}}}}}},
        QJsonObject{{"item", QJsonObject{{"name", "Local"}, {"external_ids", QJsonObject{}}}}},
        QJsonObject{{"item", full}},
    };
    // With no name in the answer, the playlist takes the fallback name checked below.
    routePlaylist(QJsonValue::Undefined,
                  {QJsonObject{{"items", items}, {"next", QJsonValue::Null}}});

    const auto data = runTask(service_->getPlaylistData(link()));
    EXPECT_EQ(data.name, "Spotify Playlist");
    ASSERT_EQ(data.tracks.size(), 2);
    const Track &first = data.tracks[0];
    EXPECT_EQ(first.id, "spotify_AA1");
    EXPECT_EQ(first.title, "Full");
    EXPECT_EQ(first.artistName, "Ann");
    EXPECT_EQ(first.artistId, "");
    EXPECT_EQ(first.durationMs, 1234);
    EXPECT_EQ(first.coverUrl, "c.jpg");
    EXPECT_EQ(first.isrc, "AA1");
    const Track &second = data.tracks[1];
    EXPECT_EQ(second.artistName, "Unknown Artist");
    EXPECT_EQ(second.durationMs, 0);
    EXPECT_EQ(second.coverUrl, std::nullopt);
    EXPECT_EQ(data.skippedWithoutIsrc, 1);
    EXPECT_EQ(data.duplicatesDropped, 1);
    EXPECT_EQ(server_.requests().first().header("Authorization"), "Bearer tok");
}

// Wrongly typed data and a foreign next link must end in the fetch error, not in a shortened
// playlist. The token stays, since none of these failures means that the session is over.
TEST_F(SpotifyScriptedReadTest, FailuresKeepTheirOperationsWords)
{
    struct Case {
        const char *what;
        QJsonObject page;
    };
    // Complete but for the artist name, so the number 5 is the only cause of failure. Missing
    // artists would merely give Unknown Artist.
    const QJsonObject badArtist{{"name", "X"},
                                {"artists", QJsonArray{QJsonObject{{"name", 5}}}},
                                {"external_ids", QJsonObject{{"isrc", "I"}}}};
    const QList<Case> cases = {
        {"an artist name that is not text",
         QJsonObject{{"items", QJsonArray{QJsonObject{{"item", badArtist}}}}}},
        {"a duration that is text",
         QJsonObject{
             {"items", QJsonArray{QJsonObject{
                           {"item", QJsonObject{{"name", "X"},
                                                {"duration_ms", "long"},
                                                {"external_ids", QJsonObject{{"isrc", "I"}}}}}}}}}},
        // The token goes to the Web API only, never to another host.
        {"a next page elsewhere",
         QJsonObject{{"items", QJsonArray{}}, {"next", "http://198.51.100.7/v1/steal"}}},
    };
    for (const Case &c : cases) {
        routePlaylist("N", {c.page});
        const QString error = errorOf(service_->getPlaylistData(link()));
        EXPECT_TRUE(error.startsWith("Failed to fetch from Spotify: "))
            << c.what << ": " << error.toStdString();
        EXPECT_TRUE(store_->values.contains(SpotifyService::kTokenKey)) << c.what;
    }
}

TEST_F(SpotifyScriptedReadTest, NextPagesAreFollowed)
{
    auto page = [this](const QString &isrc, const QJsonValue &next) {
        const QJsonObject track{{"name", isrc}, {"external_ids", QJsonObject{{"isrc", isrc}}}};
        return QJsonObject{{"items", QJsonArray{QJsonObject{{"item", track}}}}, {"next", next}};
    };
    // Lies under apiOrigin, so unlike the foreign host in the failure cases it may be followed.
    // Pages A and B carry the same link because the server answers by the order of requests, not
    // by offset.
    const QString next = server_.baseUrl() + "/v1api/v1/playlists/abc/items?offset=1&limit=1";
    routePlaylist("Named", {page("A", next), page("B", next), page("C", QJsonValue::Null)});
    const auto data = runTask(service_->getPlaylistData(link()));
    ASSERT_EQ(data.tracks.size(), 3);
    EXPECT_EQ(data.tracks[2].id, "spotify_C");
    // Three requests for three pages: the null link of page C ends the reading.
    EXPECT_EQ(server_.count("GET", "/v1api/v1/playlists/abc/items"), 3);
}

TEST(SpotifyProvidersTest, NoTokenMeansNoPlaylistsAndNoRequest)
{
    ScriptedHttpServer server;
    auto store = std::make_shared<FakeSecureStore>();
    SpotifySettings settings;
    settings.apiOrigin = server.baseUrl();
    // Both overrides use the same empty store, so the service and whatever reads
    // secureStoreProvider agree that there is no token.
    graph::ProviderContainer container({
        graph::overrideWithValue<std::shared_ptr<SecureStore>>(secureStoreProvider, store),
        graph::overrideWithValue(spotifyServiceProvider,
                                 std::make_shared<SpotifyService>(store, settings)),
    });
    // Holding the subscription keeps the provider in use while its future is awaited.
    auto keep = container.listen(spotifyPlaylistsProvider, [](const auto &) {});
    EXPECT_TRUE(runTask(container.readFuture(spotifyPlaylistsProvider)).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(SpotifyProvidersTest, ExpiredSessionShowsTheDisconnectedState)
{
    ScriptedHttpServer server;
    server.route("GET", "/v1/me", ScriptedResponse::json(401, QJsonObject{}));
    auto store = std::make_shared<FakeSecureStore>();
    store->values.insert(SpotifyService::kTokenKey, "old");
    SpotifySettings settings;
    settings.apiOrigin = server.baseUrl();
    graph::ProviderContainer container({
        graph::overrideWithValue(spotifyServiceProvider,
                                 std::make_shared<SpotifyService>(store, settings)),
    });
    auto keep = container.listen(spotifyPlaylistsProvider, [](const auto &) {});
    // True although the server refuses this token: the flag follows the stored token and does not
    // ask the server.
    EXPECT_TRUE(runTask(container.readFuture(spotifyConnectedProvider)));
    // The failed read refreshes the connected flag, which empties the list.
    EXPECT_TRUE(waitUntil([&] {
        // The flag may have no value while it is being worked out again, so that is tested before
        // the value is read.
        const auto connected = container.read(spotifyConnectedProvider);
        return connected.value() && !*connected.value();
    }));
    // A disconnected session gives an empty list rather than an error.
    EXPECT_TRUE(runTask(container.readFuture(spotifyPlaylistsProvider)).isEmpty());
    EXPECT_FALSE(store->values.contains(SpotifyService::kTokenKey));
}
