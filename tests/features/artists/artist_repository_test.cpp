/*
 * Tests looking up an artist through the relays with the cache as fallback. A fetched Qobuz artist
 * is returned with its albums, and both are written to the cache; when the server is stopped the
 * stored artist comes back without albums. Deezer ids are sent to their own relay. As the writes
 * may finish after the lookup, settleWrites() comes before the cache is read.
 */
#include "features/artists/data/artist_repository.h"
#include "support/catalogue_rig.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::CatalogueRig;
using orvo::testing::ScriptedResponse;

namespace {

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The null "image" makes the mapping use "picture". The second album has no track count, to test
// what is stored in that case.
const char *kQobuzArtist = R"({
  "id": 4102, "name": "Les Marées Basses", "image": null, "picture": "http://a/600.png",
  "albums": {"offset": 0, "limit": 50, "total": 2, "items": [
    {"id": "0060255", "title": "Sur la jetée", "tracks_count": 6,
     "artist": {"id": 4102, "name": "Les Marées Basses"}, "release_date_original": "2019-06-07"},
    {"id": "0060260", "title": "Cartes postales",
     "artist": {"id": 4102, "name": "Les Marées Basses"}}]}
})";

class ArtistRepositoryTest : public ::testing::Test {
protected:
    void seedCache()
    {
        // Uses a shorter name than the sample answer, so a test can tell the cached artist from
        // the fetched one.
        auto row = CachedArtistsCompanion::insert("qobuz_4102", "Les Marées");
        row.country = std::optional<QString>("FR");
        row.disambiguation = std::optional<QString>("the Breton band");
        runTask(rig_.cache().upsertArtist(row));
    }
    std::optional<Artist> getArtist(const QString &id)
    {
        return runTask(repository_.getArtist(id));
    }

    // Must stay ahead of the repository, which is built from its members.
    CatalogueRig rig_;
    ArtistRepository repository_{rig_.qobuz, rig_.deezer, rig_.db};
};

} // namespace

TEST_F(ArtistRepositoryTest, CachedAndUnreachableGivesTheCachedArtistWithoutAlbums)
{
    seedCache();
    rig_.server.stop();
    const auto artist = getArtist("qobuz_4102");
    ASSERT_TRUE(artist);
    EXPECT_EQ(artist->name, "Les Marées");
    EXPECT_EQ(artist->country, "FR");
    EXPECT_EQ(artist->disambiguation, "the Breton band");
    EXPECT_TRUE(artist->albums.isEmpty());
    EXPECT_FALSE(getArtist("qobuz_1")) << "neither cached nor reachable";
}

TEST_F(ArtistRepositoryTest, ReachableGivesTheFetchedArtistAndCachesItsAlbums)
{
    seedCache();
    rig_.server.route("GET", "/api/qobuz/artist/get",
                      ScriptedResponse::json(200, parse(kQobuzArtist)));
    const auto artist = getArtist("qobuz_4102");
    ASSERT_TRUE(artist);
    EXPECT_EQ(*artist, Artist::fromQobuz(parse(kQobuzArtist)));
    EXPECT_EQ(artist->imageUrl, "http://a/600.png");
    EXPECT_EQ(artist->albums.size(), 2);

    rig_.settleWrites();
    const auto row = runTask(rig_.cache().getArtist("qobuz_4102"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Les Marées Basses");
    EXPECT_EQ(row->imageUrl, "http://a/600.png");
    const auto album = runTask(rig_.cache().getAlbum("qobuz_0060260"));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->title, "Cartes postales");
    // With neither a count nor a track list in the answer, the count is stored as 0; the other
    // album keeps its stated 6.
    EXPECT_EQ(album->trackCount, 0);
    EXPECT_EQ(runTask(rig_.cache().getAlbum("qobuz_0060255"))->trackCount, 6);
}

TEST_F(ArtistRepositoryTest, DeezerArtistsComeFromTheDeezerRelayWithoutAlbums)
{
    rig_.server.route("GET", "/api/deezer/api/artist/27", ScriptedResponse::json(200, parse(R"({
        "id": 27, "name": "Daft Punk", "picture_xl": "http://d/xl.png"})")));
    const auto artist = getArtist("deezer_27");
    ASSERT_TRUE(artist);
    EXPECT_EQ(artist->id, "deezer_27");
    EXPECT_EQ(artist->imageUrl, "http://d/xl.png");
    // The prefix alone decides the relay, so a Deezer id must cause no Qobuz request.
    EXPECT_EQ(rig_.server.count("GET", "/api/qobuz/artist/get"), 0);
}
