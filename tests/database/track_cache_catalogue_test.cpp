/*
 * Checks that a catalogue batch of tracks, albums and artists is stored as one unit. A good batch
 * is read back from all three tables, then a trigger makes SQLite refuse one row of a second
 * batch.
 */
#include "database/database_error.h"
#include "database_fixture.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {
class CatalogueBatchTest : public orvo::testing::DatabaseFixture {};
} // namespace

TEST_F(CatalogueBatchTest, WritesTheThreeTablesTogetherOrNotAtAll)
{
    open();
    auto album = CachedAlbumsCompanion::insert("deezer_1", "Album");
    album.trackCount = 6;
    run(tracks().upsertCatalogue({CachedTracksCompanion::insert("t1", "Track")}, {album},
                                 {CachedArtistsCompanion::insert("qobuz_2", "Artist")}));
    EXPECT_EQ(run(tracks().getTrack("t1"))->title, "Track");
    EXPECT_EQ(run(tracks().getAlbum("deezer_1"))->trackCount, 6);
    EXPECT_EQ(run(tracks().getArtist("qobuz_2"))->name, "Artist");

    // SQLite refuses the last row: the tracks and albums before it are not kept.
    raw().exec("CREATE TRIGGER refuse BEFORE INSERT ON cached_artists WHEN NEW.id = 'bad' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger was added through another connection but belongs to the file's schema, so it
    // applies here as well. Only the id 'bad' sets it off.
    EXPECT_THROW(run(tracks().upsertCatalogue({CachedTracksCompanion::insert("t2", "Track 2")},
                                              {CachedAlbumsCompanion::insert("deezer_3", "A")},
                                              {CachedArtistsCompanion::insert("bad", "Bad")})),
                 DatabaseError);
    // Neither row is refused for itself, so their absence shows the rollback.
    EXPECT_FALSE(run(tracks().getTrack("t2")));
    EXPECT_FALSE(run(tracks().getAlbum("deezer_3")));
}
