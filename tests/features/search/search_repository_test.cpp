/*
 * Tests the search repository against a scripted backend, a local cache and a playlist source the
 * fixture controls. searchAll sends one query, maps the hits, shows at most five of each kind
 * while counting all the backend's hits, and may return before its cache writes are done; that is
 * why tests call settleWrites before they look at the cache. Playlists come from the callback and
 * are matched by name here instead of by the backend. A failure in any part empties the whole
 * result of searchAll, while searchPlaylists passes its failure on to the caller.
 */
#include "features/search/data/search_repository.h"
#include "support/catalogue_rig.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo;
using orvo::testing::CatalogueRig;
using orvo::testing::ScriptedResponse;

namespace {

// The number runs through id, title and isrc, so a check can tell which hit it got. The fractional
// duration must come out as 31000, cut and not rounded to 31001.
QJsonObject trackHit(int n)
{
    return {{"id", QStringLiteral("qobuz_%1").arg(n)},
            {"title", QStringLiteral("Track %1").arg(n)},
            {"artist_name", "Lumen Drift"},
            {"artist_id", "4101"},
            {"album_title", "Night Transit"},
            {"album_id", "qobuz_30201"},
            {"duration_ms", 31000.7},
            {"cover_url", "http://c/500.png"},
            {"isrc", QStringLiteral("FRORV%1").arg(n)}};
}

QJsonObject albumHit(int n)
{
    return {{"id", QStringLiteral("deezer_%1").arg(n)},
            {"title", QStringLiteral("Album %1").arg(n)},
            {"artist_name", "Les Marées Basses"},
            {"artist_id", "4102"},
            {"cover_url", "http://c/a.png"},
            {"release_date", "2019-06-07"},
            {"track_count", 6}};
}

// Numbering starts at 1, so twenty track hits end with qobuz_20, the one looked up in the cache
// later.
QJsonArray hits(int count, QJsonObject (*hit)(int))
{
    QJsonArray list;
    for (int n = 1; n <= count; ++n)
        list.append(hit(n));
    return list;
}

Playlist playlist(const QString &name, bool isPublic)
{
    Playlist p;
    p.id = name;
    p.name = name;
    p.isPublic = isPublic;
    return p;
}

class SearchRepositoryTest : public ::testing::Test {
protected:
    void answer(const QJsonObject &body)
    {
        rig_.server.route("GET", "/api/search", ScriptedResponse::json(200, body));
    }
    SearchResults searchAll(const QString &query) { return runTask(repository_.searchAll(query)); }

    CatalogueRig rig_;
    QList<Playlist> playlists_;
    bool playlistsFail_ = false;
    // Declared last because it is built from the rig and its callback reads the two members above
    // on every call, so tests can change them at any time.
    SearchRepository repository_{rig_.api, rig_.db, [this]() -> QCoro::Task<QList<Playlist>> {
                                     if (playlistsFail_)
                                         throw std::runtime_error("Exception: no playlists");
                                     co_return QList<Playlist>(
                                         playlists_); // a copy: the list is read again
                                 }};
};

} // namespace

TEST_F(SearchRepositoryTest, BlankQuerySendsNothing)
{
    for (const QString query : {"", "   ", "\t\n"}) {
        EXPECT_EQ(searchAll(query), SearchResults{});
        EXPECT_TRUE(searchAll(query).isEmpty());
    }
    EXPECT_TRUE(rig_.server.requests().isEmpty());
}

TEST_F(SearchRepositoryTest, ShowsFivePerKindCountsEverythingAndCachesEverything)
{
    answer({{"tracks", hits(20, &trackHit)}, {"albums", hits(3, &albumHit)}});
    const SearchResults results = searchAll(" night ");
    const auto &request = rig_.server.requests().last();
    // The spaces around the word are sent as typed, although a query of nothing but spaces is not
    // sent at all.
    EXPECT_EQ(request.query.queryItemValue("q"), " night ");
    EXPECT_EQ(request.query.queryItemValue("limit"), "25");

    EXPECT_EQ(results.tracks.size(), 5);
    EXPECT_EQ(results.albums.size(), 3);
    EXPECT_TRUE(results.artists.isEmpty());
    EXPECT_EQ(results.totalTracks, 20);
    EXPECT_EQ(results.totalAlbums, 3);
    EXPECT_EQ(results.totalArtists, 0);
    EXPECT_EQ(results.toString(), "SearchResults(tracks: 5/20, albums: 3/3, artists: 0/0)");

    const Track &first = results.tracks[0];
    EXPECT_EQ(first.id, "qobuz_1");
    EXPECT_EQ(first.durationMs, 31000);
    EXPECT_EQ(first.albumId, "qobuz_30201");
    EXPECT_EQ(first.isrc, "FRORV1");
    EXPECT_EQ(results.albums[2].trackCount, 6);

    rig_.settleWrites();
    // Track 20 is far outside the five shown, so finding it proves that hits are cached in full
    // and not just as displayed.
    const auto last = runTask(rig_.cache().getTrack("qobuz_20"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->isrc, "FRORV20");
    EXPECT_EQ(last->albumTitle, "Night Transit");
    const auto album = runTask(rig_.cache().getAlbum("deezer_3"));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->releaseDate, "2019-06-07");
}

TEST_F(SearchRepositoryTest, NullValuesAreAbsentAndArtistsMapTheirCover)
{
    answer(QJsonDocument::fromJson(R"({
      "tracks": [{"id": "deezer_9", "title": "Le phare", "artist_name": null, "cover_url": null,
                  "album_id": null, "album_title": null, "isrc": null, "duration_ms": null}],
      "albums": null,
      "artists": [{"id": "qobuz_4101", "name": "Lumen Drift", "cover_url": "http://a.png"},
                  {"id": "qobuz_4102", "name": "Les Marées Basses", "cover_url": null}]
    })")
               .object());
    const SearchResults results = searchAll("e");
    ASSERT_EQ(results.tracks.size(), 1);
    const Track &t = results.tracks[0];
    EXPECT_EQ(t.artistName, "");
    EXPECT_EQ(t.durationMs, 0);
    // These four fields are optional and must be unset after a null, while artistName and
    // durationMs fall back to an empty text and 0.
    EXPECT_FALSE(t.coverUrl || t.albumId || t.albumTitle || t.isrc);
    EXPECT_TRUE(results.albums.isEmpty());
    ASSERT_EQ(results.artists.size(), 2);
    EXPECT_EQ(results.artists[0].imageUrl, "http://a.png");
    EXPECT_FALSE(results.artists[1].imageUrl);
    EXPECT_TRUE(results.artists[1].albums.isEmpty());
}

TEST_F(SearchRepositoryTest, AnyFailureGivesTheEmptyResultAndOneLogLine)
{
    const struct {
        const char *name;
        std::function<void()> arrange;
    } cases[] = {
        {"numeric track id",
         [&] {
             answer({{"tracks", QJsonArray{QJsonObject{{"id", 42}, {"title", "T"}}}}});
         }},
        {"numeric album count as text",
         [&] {
             answer({{"albums", QJsonArray{QJsonObject{{"id", "a"}, {"track_count", "6"}}}}});
         }},
        {"tracks not a list",
         [&] {
             answer({{"tracks", QJsonObject{}}});
         }},
        {"playlists cannot be read",
         [&] {
             // The two tracks are well formed, yet the missing playlists empty the result. This is
             // the case behind the last check of the test, because qobuz_1 would be a valid row to
             // cache.
             answer({{"tracks", hits(2, &trackHit)}});
             playlistsFail_ = true;
         }},
        {"backend error",
         [&] {
             rig_.server.route("GET", "/api/search",
                               ScriptedResponse::json(500, QJsonObject{{"detail", "boom"}}));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Created anew for each case, so the count below covers one search. It is read before
        // searchTracks runs, which keeps lines from that call out of it.
        LogCapture log;
        EXPECT_EQ(searchAll("night"), SearchResults{});
        EXPECT_EQ(log.linesStartingWith("SearchAll Error: ").size(), 1);
        EXPECT_TRUE(runTask(repository_.searchTracks("night")).isEmpty());
    }
    rig_.settleWrites();
    EXPECT_FALSE(runTask(rig_.cache().getTrack("qobuz_1"))) << "a failed search writes nothing";
}

TEST_F(SearchRepositoryTest, PerKindSearchesGiveTheShownLists)
{
    answer({{"tracks", hits(7, &trackHit)},
            {"albums", hits(6, &albumHit)},
            {"artists", QJsonArray{QJsonObject{{"id", "qobuz_4101"}, {"name", "Lumen Drift"}}}}});
    // Seven and six hits are both cut to five; the per-kind searches give the shown list and no
    // total.
    EXPECT_EQ(runTask(repository_.searchTracks("x")).size(), 5);
    EXPECT_EQ(runTask(repository_.searchAlbums("x")).size(), 5);
    EXPECT_EQ(runTask(repository_.searchArtists("x")).at(0).name, "Lumen Drift");
}

TEST_F(SearchRepositoryTest, SearchKeepsADownloadedTracksFile)
{
    // The row is a track already downloaded. A search hit carries no file path or stream address,
    // so the later write must update the title and leave those two columns as they are.
    auto row = CachedTracksCompanion::insert("qobuz_1", "Old title");
    row.localFilePath = std::optional<QString>("/music/1.opus");
    row.streamUrl = std::optional<QString>("http://s/1");
    runTask(rig_.cache().upsertTrack(row));
    answer({{"tracks", hits(1, &trackHit)}});
    searchAll("track");
    rig_.settleWrites();
    const auto stored = runTask(rig_.cache().getTrack("qobuz_1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "Track 1");
    EXPECT_EQ(stored->localFilePath, "/music/1.opus");
    EXPECT_EQ(stored->streamUrl, "http://s/1");
}

TEST_F(SearchRepositoryTest, PlaylistsArePublicOnesWhoseNameMatchesInAnyCase)
{
    for (int n = 0; n < 30; ++n)
        playlists_.append(playlist(QStringLiteral("Road Trip %1").arg(n), true));
    playlists_.prepend(playlist("Secret ROAD songs", false));
    playlists_.prepend(playlist("Summer Roadtrip", true));
    playlists_.append(playlist("Jazz", true));

    const QList<Playlist> found = runTask(repository_.searchPlaylists("road"));
    // Thirty "Road Trip" lists and "Summer Roadtrip" make 31 public matches, cut to 25. "Secret
    // ROAD songs" sits between the first two results in the source list and is passed over because
    // it is not public.
    ASSERT_EQ(found.size(), 25);
    EXPECT_EQ(found[0].name, "Summer Roadtrip");
    EXPECT_EQ(found[1].name, "Road Trip 0");
    // The query is not trimmed: " road" is only inside "Summer Roadtrip".
    EXPECT_EQ(runTask(repository_.searchPlaylists(" road")).size(), 1);

    // An empty body has no hits of any kind, so whatever searchAll finds here comes from the
    // playlists.
    answer({});
    const SearchResults results = searchAll("ROAD");
    EXPECT_EQ(results.playlists.size(), 5);
    EXPECT_FALSE(results.isEmpty());
    EXPECT_EQ(results, SearchResults{}) << "playlists take no part in equality";

    playlistsFail_ = true;
    EXPECT_THROW(runTask(repository_.searchPlaylists("road")), std::runtime_error);
}
