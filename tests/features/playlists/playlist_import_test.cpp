/*
 * Covers playlist import from pasted link to finished playlist. The first tests check the free
 * functions: reading a link, following a short link's redirect and turning relayed entries into
 * tracks. The fixture-based tests then run the creation view model over real clients whose
 * requests all end at the scripted server. An import reads the source playlist, creates a playlist
 * at the backend, sends its tracks as a batch and moves the router to the new page. Tests check
 * those requests in order, along with the local database, the location and the snack bars.
 */
#include "core/async/run_task.h"
#include "core/network/deezer_client_provider.h"
#include "core/network/qobuz_client_provider.h"
#include "core/router/app_router_provider.h"
#include "core/router/app_routes.h"
#include "features/playlists/data/playlist_import.h"
#include "features/playlists/playlists_providers.h"
#include "features/playlists/presentation/playlist_create_view_model.h"
#include "features/spotify/spotify_providers.h"
#include "playlist_fixture.h"
#include "support/fake_secure_store.h"

#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace orvo;
using namespace orvo::testing;

namespace {

TEST(PlaylistLinks, PastedLinksNameTheirPlaylist)
{
    using Source = PlaylistLink::Source;
    // The source of an error row is not checked. Deezer ids have to be digits, so "abc" is refused
    // there but accepted for Qobuz, where the first segment after "playlist" counts: "abc/def"
    // gives "abc". A "playlist/9" inside the query must not replace the 55 in the path.
    const struct {
        const char *typed;
        const char *resolved; // empty: the typed text
        Source source;
        const char *id; // empty: the error below is raised
        const char *error;
    } cases[] = {
        {"https://www.deezer.com/fr/playlist/123?utm=x", "", Source::deezer, "123", ""},
        {"https://www.deezer.com/playlist/908622001/", "", Source::deezer, "908622001", ""},
        {"https://deezer.com/en/playlist/55?utm_source=share&x=playlist/9", "", Source::deezer,
         "55", ""},
        {"https://link.deezer.com/s/abc", "https://www.deezer.com/us/playlist/77", Source::deezer,
         "77", ""},
        {"https://play.qobuz.com/playlist/abc/def", "", Source::qobuz, "abc", ""},
        {"https://www.qobuz.com/fr-fr/playlist/9001?si=1", "", Source::qobuz, "9001", ""},
        {"https://open.qobuz.com/playlist/9001/", "", Source::qobuz, "9001", ""},
        {"https://www.deezer.com/fr/album/302127", "", Source::deezer, "", "Invalid Deezer URL"},
        {"https://www.deezer.com/playlist/abc", "", Source::deezer, "", "Invalid Deezer URL"},
        {"https://www.qobuz.com/fr-fr/album/x", "", Source::qobuz, "", "Invalid Qobuz URL"},
        {"https://open.spotify.com/playlist/37i9dQZF1DX", "", Source::deezer, "",
         "Unsupported URL. Please use Deezer or Qobuz."},
        {"not a link at all", "", Source::deezer, "",
         "Unsupported URL. Please use Deezer or Qobuz."},
        // An unresolved short link names no playlist.
        {"https://link.deezer.com/s/abc", "", Source::deezer, "", "Invalid Deezer URL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        // Only short links have a differing destination; for the other rows the typed address
        // serves as the resolved one too.
        const QString resolved = *c.resolved ? QString::fromUtf8(c.resolved) : typed;
        if (*c.error) {
            try {
                parsePlaylistLink(typed, resolved);
                // Reached only when nothing was thrown. The handler takes PlaylistLinkError alone,
                // so an exception of an unrelated type fails the test as well.
                ADD_FAILURE() << "no error";
            } catch (const PlaylistLinkError &error) {
                EXPECT_STREQ(error.what(), c.error);
            }
            continue;
        }
        EXPECT_EQ(parsePlaylistLink(typed, resolved), (PlaylistLink{c.source, c.id}));
    }
}

TEST(PlaylistLinks, ShortLinkRedirectsLeadToTheirDestination)
{
    // A redirect may carry its real target percent-encoded in the dest parameter; that is
    // unpacked, including the target's own query. Without dest the address comes back unchanged.
    EXPECT_EQ(addressFromRedirect("https://www.deezer.com/x?dest=https%3A%2F%2Fwww.deezer.com%2F"
                                  "playlist%2F5%3Futm%3Dy"),
              "https://www.deezer.com/playlist/5?utm=y");
    EXPECT_EQ(addressFromRedirect("https://www.deezer.com/playlist/6?utm=z"),
              "https://www.deezer.com/playlist/6?utm=z");

    ScriptedHttpServer server;
    server.route("HEAD", "/dest",
                 ScriptedResponse::text(302, "").withHeader(
                     "Location", "https://deezer.page/x?dest=https%3A%2F%2Fwww.deezer.com%2F"
                                 "playlist%2F8"));
    server.route("HEAD", "/plain",
                 ScriptedResponse::text(301, "").withHeader("Location",
                                                            "https://www.deezer.com/playlist/9"));
    server.route("HEAD", "/gone", ScriptedResponse::text(404, ""));
    // Runs the asynchronous resolver to its end against the local server.
    const auto resolve = [&](const char *path) {
        return runTask(PlaylistLinkImporter::resolveOverHttp(server.baseUrl() + path));
    };
    EXPECT_EQ(resolve("/dest"), "https://www.deezer.com/playlist/8");
    EXPECT_EQ(resolve("/plain"), "https://www.deezer.com/playlist/9");
    // A response without a Location header leaves the address as it was asked for, instead of
    // raising an error.
    EXPECT_EQ(resolve("/gone"), server.baseUrl() + "/gone");
    // The redirect is read from the HEAD response, with no GET for the page itself.
    EXPECT_EQ(server.count("GET", "/dest"), 0);
}

TEST(PlaylistLinks, RelayedEntriesBecomeTracks)
{
    // The numeric id becomes text with the source as prefix, which keeps equal numbers from
    // different sources apart.
    const Track deezer = trackFromDeezerPlaylistEntry(JsonReader(QJsonObject{
        {"id", 3135556},
        {"title", "Harder"},
        {"duration", 215.7},
        {"isrc", "GBDUW0000059"},
        {"artist", QJsonObject{{"name", "Daft Punk"}}},
        {"album", QJsonObject{{"cover_big", "big.jpg"}, {"cover_medium", "medium.jpg"}}}}));
    EXPECT_EQ(deezer.id, "deezer_3135556");
    EXPECT_EQ(deezer.artistName, "Daft Punk");
    // The entry names its artist without an id, so the artist id stays empty.
    EXPECT_EQ(deezer.artistId, "");
    EXPECT_EQ(deezer.coverUrl, "big.jpg");
    // The fraction is dropped before the conversion to milliseconds: 215.7 becomes 215 and then
    // 215000, not 215700.
    EXPECT_EQ(deezer.durationMs, 215000);
    EXPECT_EQ(deezer.isrc, "GBDUW0000059");

    // Only the id is given. Title and artist fall back to fixed texts and the duration to 0, while
    // cover and ISRC stay unset rather than becoming empty strings.
    const Track bare = trackFromDeezerPlaylistEntry(JsonReader(QJsonObject{{"id", 1}}));
    EXPECT_EQ(bare.title, "Unknown");
    EXPECT_EQ(bare.artistName, "Unknown Artist");
    EXPECT_EQ(bare.durationMs, 0);
    EXPECT_EQ(bare.coverUrl, std::nullopt);
    EXPECT_EQ(bare.isrc, std::nullopt);

    // Qobuz entries hold the artist under performer and the cover one level deeper, in
    // album.image.large. The duration is cut in the same way, 180.9 to 180000.
    const Track qobuz = trackFromQobuzPlaylistEntry(JsonReader(
        QJsonObject{{"id", 42},
                    {"title", "Song"},
                    {"duration", 180.9},
                    {"performer", QJsonObject{{"name", "Band"}}},
                    {"album", QJsonObject{{"image", QJsonObject{{"large", "large.jpg"}}}}}}));
    EXPECT_EQ(qobuz.id, "qobuz_42");
    EXPECT_EQ(qobuz.artistName, "Band");
    EXPECT_EQ(qobuz.coverUrl, "large.jpg");
    EXPECT_EQ(qobuz.durationMs, 180000);
}

// The creation screen's operations over a real repository and relay
// clients, against the scripted backend.
class PlaylistCreateTest : public PlaylistFixture {
protected:
    PlaylistCreateTest()
    {
        // Every created playlist gets the id p1, whatever name was sent. The batch address and the
        // expected location "/playlist/p1" follow from it.
        server_.route("POST", "/api/playlists",
                      ScriptedResponse::json(201, QJsonObject{{"id", "p1"}, {"name", "x"}}));
        server_.route("POST", "/api/playlists/p1/tracks/batch", ScriptedResponse::text(201, ""));
        server_.route("GET", "/api/playlists", ScriptedResponse::json(200, QJsonArray{}));
    }

    void runUntilIdle(const std::function<void()> &start)
    {
        // The start must set busy before it returns, or the wait would end at once. For input that
        // starts nothing, such as a blank link, ending at once is the wanted result.
        start();
        ASSERT_TRUE(waitUntil([&] { return !viewModel_.busy(); }));
    }

    static QJsonObject deezerEntry(int id, QJsonValue isrc = QJsonValue::Null)
    {
        return {{"id", id},
                {"title", QStringLiteral("Song %1").arg(id)},
                {"isrc", isrc},
                {"duration", 100},
                {"artist", QJsonObject{{"name", "A"}}}};
    }

    QStringList batchIds(const QString &playlistId)
    {
        // Joins the ids of all batches sent to this playlist, in sending order, so the result does
        // not depend on how the tracks were split up.
        QStringList ids;
        for (const RecordedRequest &request : server_.requests())
            if (request.method == "POST" &&
                request.path == "/api/playlists/" + playlistId + "/tracks/batch")
                for (const QJsonValue &record : request.json().toArray())
                    ids.append(record.toObject().value("track_id").toString());
        return ids;
    }

    std::shared_ptr<SpotifyService> spotify()
    {
        // The service finds a token in the fake store, and both its origins lead to the scripted
        // server. The "/v1api" prefix is why the Spotify routes in the tests begin with
        // "/v1api/v1".
        auto store = std::make_shared<FakeSecureStore>();
        store->values.insert(SpotifyService::kTokenKey, "tok");
        SpotifySettings settings;
        settings.accountsOrigin = server_.baseUrl();
        settings.apiOrigin = server_.baseUrl() + "/v1api";
        return std::make_shared<SpotifyService>(store, settings);
    }

    std::shared_ptr<AppRouter> router_ =
        std::make_shared<AppRouter>(appRoutes(), QStringLiteral("/create-playlist"), true);
    // Built from router_, api_ and repository_, which therefore have to exist first. The rate
    // limiters get an interval of 0, so requests are not spaced out, and the two Spotify lookups
    // answer with fixed values without asking the server.
    graph::ProviderContainer container_{{
        graph::overrideWithValue(playlistRepositoryProvider, repository_),
        graph::overrideWithValue(
            deezerClientProvider,
            std::make_shared<DeezerClient>(api_, RateLimiter(std::chrono::milliseconds(0)))),
        graph::overrideWithValue(
            qobuzClientProvider,
            std::make_shared<QobuzClient>(api_, RateLimiter(std::chrono::milliseconds(0)))),
        graph::overrideWithValue(appRouterProvider, router_),
        graph::overrideWithValue(spotifyServiceProvider, spotify()),
        graph::overrideWith(spotifyConnectedProvider,
                            [](graph::Ref) -> QCoro::Task<bool> { co_return false; }),
        graph::overrideWith(
            spotifyPlaylistsProvider,
            [](graph::Ref) -> QCoro::Task<QList<SpotifyPlaylistSummary>> { co_return {}; }),
    }};
    // Declared last because it works on container_; it is thereby also destroyed before it.
    PlaylistCreateViewModel viewModel_{container_};
};

TEST_F(PlaylistCreateTest, ADeezerLinkCreatesOnePlaylistWithEachTrackOnce)
{
    server_.route(
        "GET", "/api/deezer/api/playlist/77",
        ScriptedResponse::json(
            200,
            QJsonObject{
                {"title", "Road Trip"},
                {"tracks",
                 QJsonObject{{"data", QJsonArray{deezerEntry(1, "ISRC1"), deezerEntry(2),
                                                 deezerEntry(1, "ISRC1"), deezerEntry(3)}}}}}));

    // The spaces around the link and its query must not get in the way of finding playlist 77.
    runUntilIdle(
        [&] { viewModel_.importFromUrl("  https://www.deezer.com/fr/playlist/77?utm=x  "); });

    EXPECT_EQ(server_.count("POST", "/api/playlists"), 1);
    // Request 0 is the fetch of the Deezer playlist, request 1 the creation. The body is compared
    // as text, so the order of its keys counts too.
    EXPECT_EQ(server_.requests().at(1).body,
              R"({"name":"Road Trip","description":null,"is_public":false})");
    // The entries arrive as 1, 2, 1, 3; the repeat is dropped and the first occurrences keep their
    // order.
    EXPECT_EQ(batchIds("p1"), QStringList({"deezer_1", "deezer_2", "deezer_3"}));
    EXPECT_EQ(localTrackIds("p1"), QStringList({"deezer_1", "deezer_2", "deezer_3"}));
    EXPECT_EQ(router_->location(), "/playlist/p1");
    EXPECT_TRUE(snackBars_.messages().isEmpty()) << snackBars_.messages().join('|').toStdString();
}

TEST_F(PlaylistCreateTest, ASpotifyPlaylistLeavesOutEntriesWithoutIsrcAndRepeats)
{
    const auto entry = [](const char *name, QJsonValue isrc) {
        QJsonObject ids;
        // An entry without ISRC still has an external_ids object, only an empty one.
        if (!isrc.isNull())
            ids.insert("isrc", isrc);
        return QJsonObject{{"item", QJsonObject{{"name", name}, {"external_ids", ids}}}};
    };
    server_.route("GET", "/v1api/v1/playlists/abc",
                  ScriptedResponse::json(200, QJsonObject{{"name", "Evenings"}}));
    server_.route(
        "GET", "/v1api/v1/playlists/abc/items",
        ScriptedResponse::json(
            200, QJsonObject{{"items",
                              QJsonArray{entry("One", "AA1"), entry("Local file", QJsonValue::Null),
                                         entry("One again", "AA1"), entry("Two", "BB2")}},
                             {"next", QJsonValue::Null}}));

    viewModel_.importSpotifyPlaylist("abc");
    // Arriving at the new playlist's page marks the end of the import, after which requests and
    // messages can be checked.
    ASSERT_TRUE(waitUntil([&] { return router_->location() == "/playlist/p1"; }));

    EXPECT_EQ(server_.count("POST", "/api/playlists"), 1);
    EXPECT_EQ(batchIds("p1"), QStringList({"spotify_AA1", "spotify_BB2"}));
    // Of four entries two are sent. Only the local file counts as skipped; the repeated AA1 is
    // left out without being mentioned.
    EXPECT_EQ(snackBars_.messages(), QStringList({"Entries without ISRC skipped: 1"}));
}

TEST_F(PlaylistCreateTest, AQobuzLinkWithoutNameIsImportedUnderADefaultName)
{
    server_.route(
        "GET", "/api/qobuz/playlist/get",
        ScriptedResponse::json(
            200, QJsonObject{{"tracks", QJsonObject{{"items", QJsonArray{QJsonObject{
                                                                  {"id", 9}, {"title", "T"}}}}}}}));

    runUntilIdle([&] { viewModel_.importFromUrl("https://play.qobuz.com/playlist/9001/"); });

    const RecordedRequest &fetch = server_.requests().first();
    // The id from the link's path travels as a query parameter, with the trailing slash removed.
    EXPECT_EQ(fetch.query.queryItemValue("playlist_id"), "9001");
    // The answer holds tracks but no name, so the creation request has to supply one itself.
    EXPECT_EQ(server_.requests().at(1).json().toObject().value("name"), "Imported Playlist");
    EXPECT_EQ(batchIds("p1"), QStringList({"qobuz_9"}));
    EXPECT_EQ(router_->location(), "/playlist/p1");
}

TEST_F(PlaylistCreateTest, FailedImportsSayWhyAndCreateNothing)
{
    server_.route("GET", "/api/deezer/api/playlist/404", ScriptedResponse::text(404, "nope"));
    const struct {
        const char *link;
        const char *message; // the start of the snack bar; empty: none at all
    } cases[] = {
        {"   ", ""},
        {"https://example.com/list",
         "Error: Exception: Unsupported URL. Please use Deezer or Qobuz."},
        {"https://www.deezer.com/album/1", "Error: Exception: Invalid Deezer URL"},
        {"https://www.deezer.com/playlist/404", "Error: TransportError ["},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // Messages of the case before would otherwise satisfy or spoil the check of this one.
        snackBars_.clear();
        runUntilIdle([&] { viewModel_.importFromUrl(c.link); });
        if (*c.message) {
            const QStringList shown = snackBars_.messages();
            // Compared by its beginning, since the table leaves the details of a transport error
            // open after the bracket.
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString &text) {
                return text.startsWith(c.message);
            })) << shown.join('|').toStdString();
        } else {
            EXPECT_TRUE(snackBars_.messages().isEmpty());
        }
    }
    // Checked once after the loop, so it covers all four links together.
    EXPECT_EQ(server_.count("POST", "/api/playlists"), 0);
    EXPECT_EQ(router_->location(), "/create-playlist");
}

TEST_F(PlaylistCreateTest, SavingTrimsTheFormAndNeedsAName)
{
    viewModel_.save("   ", "d", false);
    // The error is there as soon as save() returns, and no request has been started.
    EXPECT_EQ(viewModel_.nameError(), "Please enter a name");
    EXPECT_FALSE(viewModel_.busy());
    EXPECT_EQ(server_.count("POST", "/api/playlists"), 0);

    // A valid name clears the earlier error. Name and description are both trimmed, and a
    // description left empty by that is sent as null.
    viewModel_.save("  Evening  ", "   ", true);
    ASSERT_TRUE(waitUntil([&] { return router_->location() == "/playlist/p1"; }));
    EXPECT_EQ(viewModel_.nameError(), "");
    // The refused attempt sent nothing, so the creation is the very first request.
    EXPECT_EQ(server_.requests().first().body,
              R"({"name":"Evening","description":null,"is_public":true})");
}

} // namespace
