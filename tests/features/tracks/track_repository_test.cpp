/*
 * Tests how TrackRepository finds a track: in the cache table first, otherwise through the Qobuz
 * relay, whose answer it then stores in the table. CatalogueRig supplies the scripted server and
 * the database, so a test can prepare a row or a route and afterwards look at the track, the table
 * and the requests made. The last test puts the detail provider on top of the repository.
 */
#include "features/tracks/data/track_repository.h"
#include "features/tracks/tracks_providers.h"
#include "support/catalogue_rig.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::CatalogueRig;
using orvo::testing::ScriptedResponse;

namespace {

// The duration is in seconds and loses its fraction before it is converted: 31.5 becomes 31 and
// then 31000 ms, not 31500.
const char *kQobuzTrack = R"({
  "id": 700101, "title": "Platform Nine", "duration": 31.5, "isrc": "FRORV2500001",
  "performer": {"id": 4101, "name": "Lumen Drift"},
  "album": {"id": "0060254", "title": "Night Transit", "image": {"large": "http://c/600.png"}}
})";

class TrackRepositoryTest : public ::testing::Test {
protected:
    std::optional<Track> getTrack(const QString &id) { return runTask(repository_.getTrack(id)); }

    CatalogueRig rig_;
    // Initialised from rig_ and therefore declared after it, as members are built in order of
    // declaration.
    TrackRepository repository_{rig_.qobuz, rig_.db};
};

} // namespace

TEST_F(TrackRepositoryTest, CachedTrackIsServedWithoutARequest)
{
    auto row = CachedTracksCompanion::insert("deezer_5", "Le phare");
    row.isrc = std::optional<QString>("FRORV2500007");
    row.localFilePath = std::optional<QString>("/music/5.opus");
    row.streamUrl = std::optional<QString>("http://s/5");
    row.durationMs = 31000;
    runTask(rig_.cache().upsertTrack(row));

    const auto track = getTrack("deezer_5");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Le phare");
    EXPECT_EQ(track->artistId, "");
    EXPECT_EQ(track->artistName, "Unknown Artist");
    EXPECT_EQ(track->durationMs, 31000);
    EXPECT_EQ(track->streamUrl, "http://s/5");
    // The row does have an ISRC and a local path, but this lookup leaves both out of the track,
    // while the stream address is passed on.
    EXPECT_FALSE(track->isrc);
    EXPECT_FALSE(track->localFilePath);
    EXPECT_TRUE(rig_.server.requests().isEmpty());
}

TEST_F(TrackRepositoryTest, UncachedTrackIsFetchedFromQobuzAndCached)
{
    rig_.server.route("GET", "/api/qobuz/track/get",
                      ScriptedResponse::json(200, QJsonDocument::fromJson(kQobuzTrack).object()));
    const auto track = getTrack("qobuz_700101");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->isrc, "FRORV2500001");
    EXPECT_EQ(track->albumId, "qobuz_0060254");
    const auto row = runTask(rig_.cache().getTrack("qobuz_700101"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "Platform Nine");
    // The artist id is stored without a prefix, unlike the track and album ids, which get qobuz_.
    EXPECT_EQ(row->artistId, "4101");
    EXPECT_EQ(row->durationMs, 31000);
    EXPECT_EQ(row->coverUrl, "http://c/600.png");
    EXPECT_EQ(row->albumTitle, "Night Transit");
}

TEST_F(TrackRepositoryTest, FetchedTrackIsShownWhenCachingItFails)
{
    rig_.server.route("GET", "/api/qobuz/track/get",
                      ScriptedResponse::json(200, QJsonDocument::fromJson(kQobuzTrack).object()));
    // Makes the write fail after a fetch that works. The caller must still get the track; the last
    // check shows that no row was written.
    rig_.refuseInserts("cached_tracks");
    const auto track = getTrack("qobuz_700101");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Platform Nine");
    EXPECT_FALSE(runTask(rig_.cache().getTrack("qobuz_700101")));
}

// A deezer_ id is sent to the Qobuz endpoint with its prefix in place. The 404 turns into an empty
// result instead of an exception, and nothing is cached for it.
TEST_F(TrackRepositoryTest, UncachedDeezerTrackAsksTheQobuzRelayAndIsAbsentWhenItFails)
{
    rig_.server.route("GET", "/api/qobuz/track/get",
                      ScriptedResponse::json(404, QJsonObject{{"message", "No result"}}));
    EXPECT_FALSE(getTrack("deezer_5"));
    EXPECT_EQ(rig_.server.requests().last().query.queryItemValue("track_id"), "deezer_5");
    EXPECT_FALSE(runTask(rig_.cache().getTrack("deezer_5")));
}

TEST_F(TrackRepositoryTest, DetailIsKeptForTheRestOfTheRun)
{
    rig_.server.route("GET", "/api/qobuz/track/get",
                      ScriptedResponse::json(200, QJsonDocument::fromJson(kQobuzTrack).object()));
    auto repository = std::make_shared<TrackRepository>(rig_.qobuz, rig_.db);
    graph::ProviderContainer container(
        {graph::overrideWithValue(trackRepositoryProvider, repository)});
    for (int visit = 0; visit < 2; ++visit) {
        auto page = container.listen(trackDetailProvider("qobuz_700101"), [](const auto &) {});
        EXPECT_EQ(runTask(container.readFuture(trackDetailProvider("qobuz_700101")))->title,
                  "Platform Nine");
        // Drops the only listener, then lets queued events run, so that a pending disposal would
        // take effect before the next visit.
        page.cancel();
        QCoreApplication::processEvents();
    }
    // The request count alone would not prove that the provider was kept, because the cache table
    // could have served the second visit. That the provider still exists without a listener does.
    EXPECT_TRUE(container.exists(trackDetailProvider("qobuz_700101")));
    EXPECT_EQ(rig_.server.count("GET", "/api/qobuz/track/get"), 1);
}
