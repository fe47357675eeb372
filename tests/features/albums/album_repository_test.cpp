/*
 * Tests how AlbumRepository chooses between the relay and the cache database. Each test scripts
 * the answers of a local server, fills the cache where needed, and asks for an album by its
 * prefixed id. Stopping the server stands for being offline, so whatever is returned afterwards
 * comes from the cache. Where a test looks at what a fetch stored, it settles the writes first.
 * The last test goes through the provider instead, to see how long a looked-up album is kept.
 */
#include "features/albums/albums_providers.h"
#include "features/albums/data/album_repository.h"
#include "support/catalogue_rig.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::CatalogueRig;
using orvo::testing::ScriptedResponse;

namespace {

// Malformed JSON gives an empty object here, without a failure of its own.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The answer for "qobuz_1", made to differ from seedCache(): another title, the tracks in the
// order 11, 12, and no isrc on track 12. The tracks carry neither album nor picture, so those must
// come from the album itself.
const char *kQobuzAlbum = R"json({
  "id": "1", "title": "Night Transit (Remastered)",
           "tracks_count" : 2, "artist" : {"id" : 4101, "name" : "Lumen Drift"},
           "image" : {"large" : "http://c/600.png"},
           "release_date_original" : "2021-04-16",
           "tracks":
{
    "items" : [
        {
            "id" : 11,
            "title" : "Platform Nine",
            "duration" : 31,
            "isrc" : "FRORV2500001",
            "performer" : {"id" : 4101, "name" : "Lumen Drift"}
        },
        {
            "id" : 12,
            "title" : "Sodium Skyline",
            "duration" : 40,
            "performer" : {"id" : 4101, "name" : "Lumen Drift"}
        }
    ]
}
})json";

CachedAlbumsCompanion albumRow(const QString &id, const QString &title)
{
    auto row = CachedAlbumsCompanion::insert(id, title);
    row.artistName = std::optional<QString>("Lumen Drift");
    row.trackCount = 2;
    return row;
}

// An albumId of nullopt leaves the track without an album.
CachedTracksCompanion trackRow(const QString &id, const QString &title,
                               std::optional<QString> albumId)
{
    auto row = CachedTracksCompanion::insert(id, title);
    row.albumId = std::move(albumId);
    return row;
}

class AlbumRepositoryTest : public ::testing::Test {
protected:
    // The album "qobuz_1" with two tracks in the cache, and one track of
    // another album.
    void seedCache()
    {
        // Track 12 is stored before 11, the reverse of the album order, so that a refresh has an
        // order to correct. It also gets a file path and an isrc that the relay's answer lacks, to
        // show whether a refresh keeps them. "qobuz_2" has a track but no album row.
        runTask(rig_.cache().upsertAlbum(albumRow("qobuz_1", "Night Transit")));
        auto downloaded = trackRow("qobuz_12", "Sodium Skyline", QString("qobuz_1"));
        downloaded.localFilePath = std::optional<QString>("/music/12.opus");
        downloaded.isrc = std::optional<QString>("FRORV2500002");
        runTask(rig_.cache().upsertTracks(
            {downloaded, trackRow("qobuz_11", "Platform Nine", QString("qobuz_1")),
             trackRow("qobuz_99", "Elsewhere", QString("qobuz_2"))}));
    }
    std::optional<Album> getAlbum(const QString &id) { return runTask(repository_.getAlbum(id)); }

    CatalogueRig rig_;
    // Built from members of rig_, so it must stay declared after it.
    AlbumRepository repository_{rig_.qobuz, rig_.deezer, rig_.db};
};

} // namespace

TEST_F(AlbumRepositoryTest, CachedAndUnreachableGivesTheCachedAlbumWithItsTracks)
{
    seedCache();
    rig_.server.stop();
    const auto album = getAlbum("qobuz_1");
    ASSERT_TRUE(album);
    EXPECT_EQ(album->title, "Night Transit");
    EXPECT_EQ(album->artistName, "Lumen Drift");
    EXPECT_EQ(album->trackCount, 2);
    ASSERT_EQ(album->tracks.size(), 2);
    // In storage order, as cached (with what the cache knows of them).
    EXPECT_EQ(album->tracks[0].id, "qobuz_12");
    EXPECT_EQ(album->tracks[0].localFilePath, "/music/12.opus");
    EXPECT_EQ(album->tracks[1].id, "qobuz_11");
}

TEST_F(AlbumRepositoryTest, ReachableGivesTheFetchedAlbumAndRefreshesTheCache)
{
    seedCache();
    rig_.server.route("GET", "/api/qobuz/album/get",
                      ScriptedResponse::json(200, parse(kQobuzAlbum)));
    const auto album = getAlbum("qobuz_1");
    ASSERT_TRUE(album);
    // Online, the caller gets exactly what the answer maps to, with nothing of the older cached
    // title.
    EXPECT_EQ(*album, Album::fromQobuz(parse(kQobuzAlbum)));
    // The relay is asked for the bare id: "qobuz_1" is sent as "1".
    EXPECT_EQ(rig_.server.requests().last().query.queryItemValue("album_id"), "1");

    // Having the album in hand does not show that it is stored, so the writes are settled before
    // the rows are read.
    rig_.settleWrites();
    const auto row = runTask(rig_.cache().getAlbum("qobuz_1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "Night Transit (Remastered)");
    EXPECT_EQ(row->coverUrl, "http://c/600.png");
    EXPECT_EQ(row->releaseDate, "2021-04-16");

    const auto track = runTask(rig_.cache().getTrack("qobuz_12"));
    ASSERT_TRUE(track);
    // The answer gives 40 seconds, stored as 40000 ms. The title and cover checked next are the
    // album's, as the track had none.
    EXPECT_EQ(track->durationMs, 40000);
    EXPECT_EQ(track->albumTitle, "Night Transit (Remastered)");
    EXPECT_EQ(track->coverUrl, "http://c/600.png");
    // What the record does not carry stays as stored.
    EXPECT_EQ(track->localFilePath, "/music/12.opus");
    EXPECT_EQ(track->isrc, "FRORV2500002");
    // The cache had them the other way round; the offline copy now lists
    // them in album order.
    const auto stored = runTask(rig_.cache().getTracksByAlbum("qobuz_1"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].id, "qobuz_11");
    EXPECT_EQ(stored[1].id, "qobuz_12");
    // From here only the cache can answer, which shows that the new order and the kept file path
    // reach the caller too.
    rig_.server.stop();
    const auto offline = getAlbum("qobuz_1");
    ASSERT_TRUE(offline);
    ASSERT_EQ(offline->tracks.size(), 2);
    EXPECT_EQ(offline->tracks[0].id, "qobuz_11");
    EXPECT_EQ(offline->tracks[1].localFilePath, "/music/12.opus");
}

TEST_F(AlbumRepositoryTest, FailuresFallBackToTheCacheOrToAbsent)
{
    // The id is usable but the title is a number, so the mapping fails although the request
    // succeeds.
    rig_.server.route("GET", "/api/qobuz/album/get",
                      ScriptedResponse::json(200, QJsonObject{{"id", 1}, {"title", 42}}));
    rig_.server.route("GET", "/api/deezer/api/album/404",
                      ScriptedResponse::json(404, QJsonObject{{"error", QJsonObject{}}}));
    // Both absent results must be checked before seedCache(), which would give "qobuz_1" a cached
    // copy to fall back to.
    EXPECT_FALSE(getAlbum("qobuz_1")) << "neither cached nor mappable";
    EXPECT_FALSE(getAlbum("deezer_404")) << "unknown to the relay, not cached";
    seedCache();
    const auto cached = getAlbum("qobuz_1");
    ASSERT_TRUE(cached) << "a wrong type in the answer keeps the cached copy";
    EXPECT_EQ(cached->title, "Night Transit");
    rig_.server.stop();
    EXPECT_FALSE(getAlbum("qobuz_2")) << "unreachable, only its track is cached";
}

TEST_F(AlbumRepositoryTest, FetchedAlbumIsShownWhenCachingItFails)
{
    rig_.server.route("GET", "/api/qobuz/album/get",
                      ScriptedResponse::json(200, parse(kQobuzAlbum)));
    // The fetch works but the album row cannot be written. The last check confirms that nothing
    // was stored, so the album shown can only be the fetched one.
    rig_.refuseInserts("cached_albums");
    const auto album = getAlbum("qobuz_1");
    ASSERT_TRUE(album);
    EXPECT_EQ(album->title, "Night Transit (Remastered)");
    EXPECT_FALSE(runTask(rig_.cache().getAlbum("qobuz_1")));
}

TEST_F(AlbumRepositoryTest, DeezerIdsGoToTheDeezerRelayAndTheirTracksAreFoundOffline)
{
    // The path holds the bare number from "deezer_302127". The track also names its album by that
    // number; it has to be stored under the prefixed id, or the offline lookup would find the
    // album without its track.
    rig_.server.route("GET", "/api/deezer/api/album/302127", ScriptedResponse::json(200, parse(R"({
        "id": 302127, "title": "Sur la jetée", "nb_tracks": 1, "cover_big": "http://d/500.png",
        "artist": {"id": 4102, "name": "Les Marées Basses"},
        "tracks": {"data": [{"id": 700107, "title": "Le phare", "duration": 31,
                             "album": {"id": 302127, "title": "Sur la jetée"}}]}})")));
    const auto online = getAlbum("deezer_302127");
    ASSERT_TRUE(online);
    rig_.settleWrites();
    rig_.server.stop();
    const auto offline = getAlbum("deezer_302127");
    ASSERT_TRUE(offline);
    ASSERT_EQ(offline->tracks.size(), 1);
    EXPECT_EQ(offline->tracks[0].id, "deezer_700107");
    EXPECT_EQ(offline->tracks[0].albumId, "deezer_302127");
    EXPECT_EQ(offline->coverUrl, "http://d/500.png");
}

TEST_F(AlbumRepositoryTest, DetailIsDroppedWithItsPageAndLookedUpAgain)
{
    rig_.server.route("GET", "/api/qobuz/album/get",
                      ScriptedResponse::json(200, parse(kQobuzAlbum)));
    // The provider is overridden with a shared pointer, so this test makes its own repository over
    // the same rig.
    auto repository = std::make_shared<AlbumRepository>(rig_.qobuz, rig_.deezer, rig_.db);
    graph::ProviderContainer container(
        {graph::overrideWithValue(albumRepositoryProvider, repository)});
    // The request count must equal the visit number: a detail kept after the first page closed
    // would leave it at 1 on the second visit. The copy cached by the first visit does not replace
    // the request either.
    for (int visit = 1; visit <= 2; ++visit) {
        // The subscription stands for an open page and is held until the album has been read.
        auto page = container.listen(albumDetailProvider("qobuz_1"), [](const auto &) {});
        EXPECT_EQ(runTask(container.readFuture(albumDetailProvider("qobuz_1")))->title,
                  "Night Transit (Remastered)");
        EXPECT_EQ(rig_.server.count("GET", "/api/qobuz/album/get"), visit);
        page.cancel();
        // Waits until the provider is gone after the cancel, so that the second visit cannot pick
        // up the first one's result.
        waitUntil([&] { return !container.exists(albumDetailProvider("qobuz_1")); });
    }
}
