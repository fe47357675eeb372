/*
 * Exercises the playlist DAO: adding, removing, moving and listing entries, and deleting or
 * clearing playlists. Changes go through the DAO, while stored positions are read by a plain
 * connection, because the DAO's own track list joins the cache and would hide uncached entries.
 * Change times are tested by setting a playlist back to a fixed old time, running one operation
 * and looking whether the time moved. That reset must come after the setup, since adding tracks
 * also updates the time.
 */
#include "database_fixture.h"

#include "database/database_error.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orvo::testing {
namespace {

// Whole seconds survive storage unchanged, so a row that was not touched compares equal to this
// value.
const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1000);

class PlaylistDaoTest : public DatabaseFixture {
protected:
    // Both times are given explicitly. Left unset, they would take the current time from the
    // column defaults and tell nothing about later changes.
    void createPlaylist(const QString &id, const QDateTime &updatedAt = longAgo)
    {
        auto playlist = PlaylistsCompanion::insert(id, QStringLiteral("Playlist ") + id);
        playlist.createdAt = longAgo;
        playlist.updatedAt = updatedAt;
        run(playlists().createPlaylist(playlist));
    }

    void cacheTracks(const QStringList &ids)
    {
        QList<CachedTracksCompanion> rows;
        for (const auto &id : ids)
            rows.append(CachedTracksCompanion::insert(id, QStringLiteral("Song ") + id));
        run(tracks().upsertTracks(rows));
    }

    // The playlist "p" holding A, B, C, D at positions 0..3.
    void createFourTrackPlaylist()
    {
        createPlaylist("p");
        cacheTracks({"A", "B", "C", "D"});
        run(playlists().addTracksToPlaylist("p", {"A", "B", "C", "D"}));
        touchedLongAgo("p");
    }

    // Sets only the change time, leaving name and other columns alone. It relies on updatePlaylist
    // storing the given time as it is.
    void touchedLongAgo(const QString &id)
    {
        PlaylistsCompanion old;
        old.updatedAt = longAgo;
        run(playlists().updatePlaylist(id, old));
    }

    // The playlist row must exist, because the result is dereferenced unchecked. Ids that have
    // entries but no row cannot be passed here.
    bool touched(const QString &id)
    {
        return run(playlists().getPlaylistById(id))->updatedAt != longAgo;
    }

    // (track id, position) of every entry, by position.
    std::vector<std::pair<std::string, qint64>> entries(const std::string &playlistId)
    {
        // Reads the table without the join to the cache. Entries can share a position, and
        // ordering by track id as well keeps the result predictable then.
        auto file = raw();
        SQLite::Statement query(file, "SELECT track_id, position FROM playlist_tracks "
                                      "WHERE playlist_id = ? ORDER BY position, track_id");
        query.bind(1, playlistId);
        std::vector<std::pair<std::string, qint64>> result;
        while (query.executeStep())
            result.emplace_back(query.getColumn(0).getString(), query.getColumn(1).getInt64());
        return result;
    }

    // Lists what a caller of the DAO sees, so tracks missing from the cache are left out.
    QStringList trackIds(const QString &playlistId)
    {
        QStringList ids;
        for (const auto &track : run(playlists().getPlaylistTracks(playlistId)))
            ids.append(track.id);
        return ids;
    }
};

using Entries = std::vector<std::pair<std::string, qint64>>;

// In an empty playlist the first entry gets position 0. A list then continues from the greatest
// position: after A at 0, the tracks B, C and D get 1, 2 and 3.
TEST_F(PlaylistDaoTest, AdditionsAppendAfterTheGreatestPosition)
{
    createPlaylist("p");

    run(playlists().addTrackToPlaylist("p", "A"));
    EXPECT_EQ(entries("p"), (Entries{{"A", 0}}));
    EXPECT_TRUE(touched("p"));

    // Reset before each step, so that the next check speaks for that step alone.
    touchedLongAgo("p");
    run(playlists().addTracksToPlaylist("p", {"B", "C", "D"}));
    EXPECT_EQ(entries("p"), (Entries{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}}));
    EXPECT_TRUE(touched("p"));

    touchedLongAgo("p");
    // Adding an empty list stores no entry but still counts as a change of the playlist.
    run(playlists().addTracksToPlaylist("p", {}));
    EXPECT_TRUE(touched("p"));
}

TEST_F(PlaylistDaoTest, RemovalRenumbersTheRestInOrder)
{
    createFourTrackPlaylist();

    // B leaves position 1, so C moves from 2 to 1 and D from 3 to 2. Positions stay without gaps.
    run(playlists().removeTrackFromPlaylist("p", "B"));

    EXPECT_EQ(entries("p"), (Entries{{"A", 0}, {"C", 1}, {"D", 2}}));
    EXPECT_TRUE(touched("p"));
}

TEST_F(PlaylistDaoTest, AddingATrackTwiceFailsWithoutTouching)
{
    createFourTrackPlaylist();

    try {
        run(playlists().addTrackToPlaylist("p", "C"));
        FAIL() << "a second entry of the same track was stored";
    } catch (const DatabaseError &error) {
        // The primary key of playlist and track id refuses the second entry.
        EXPECT_TRUE(error.isConstraintViolation());
    }
    // One repeated id fails the whole list.
    EXPECT_THROW(run(playlists().addTracksToPlaylist("p", {"E", "F", "E"})), DatabaseError);
    // G would be acceptable alone, but A is already in the playlist. G must not remain either, as
    // the entries below show.
    EXPECT_THROW(run(playlists().addTracksToPlaylist("p", {"G", "A"})), DatabaseError);

    EXPECT_EQ(entries("p"), (Entries{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}}));
    // The change time is rolled back or left alone together with the entries, so a failed addition
    // does not move the playlist up the list.
    EXPECT_FALSE(touched("p"));
}

// One move in the playlist A, B, C, D: the two indexes, the expected final order and whether the
// change time is expected to move.
struct MoveCase {
    const char *name;
    int oldIndex;
    int newIndex;
    QStringList order;
    bool touches;

    friend void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }
};

class ReorderTest : public PlaylistDaoTest, public ::testing::WithParamInterface<MoveCase> {};

// The new index names the moved track's final place.
TEST_P(ReorderTest, MovesToTheFinalPlace)
{
    createFourTrackPlaylist();

    // For "Forward", taking A from index 0 leaves B, C, D, and putting it at index 2 of that gives
    // B, C, A, D.
    run(playlists().reorderTrack("p", GetParam().oldIndex, GetParam().newIndex));

    EXPECT_EQ(trackIds("p"), GetParam().order);
    Entries expected;
    for (qsizetype i = 0; i < GetParam().order.size(); ++i)
        expected.emplace_back(GetParam().order[i].toStdString(), i);
    // Checks the stored numbers as well as the order: positions must again run from 0 without
    // gaps.
    EXPECT_EQ(entries("p"), expected);
    EXPECT_EQ(touched("p"), GetParam().touches);
}

// With four tracks, 3 is the last valid index. An index outside 0 to 3 changes nothing, not even
// the time, whereas a valid move onto the same place still updates the time.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReorderTest,
    ::testing::Values(MoveCase{"Forward", 0, 2, {"B", "C", "A", "D"}, true},
                      MoveCase{"Backward", 3, 0, {"D", "A", "B", "C"}, true},
                      MoveCase{"ToTheEnd", 0, 3, {"B", "C", "D", "A"}, true},
                      MoveCase{"InPlace", 1, 1, {"A", "B", "C", "D"}, true},
                      MoveCase{"NewIndexPastTheEnd", 0, 4, {"A", "B", "C", "D"}, false},
                      MoveCase{"NegativeOldIndex", -1, 0, {"A", "B", "C", "D"}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlaylistDaoTest, JoinLeavesOutUncachedTracksWhileTheCountKeepsThem)
{
    createPlaylist("p");
    cacheTracks({"A", "C"});
    // The stored positions are C 0, B 1 and A 2, with B absent from the cache.
    run(playlists().addTracksToPlaylist("p", {"C", "B", "A"}));

    const auto tracks = run(playlists().getPlaylistTracks("p"));

    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].id, "C");
    EXPECT_EQ(tracks[0].title, "Song C");
    EXPECT_EQ(tracks[1].id, "A");
    EXPECT_EQ(run(playlists().getTrackCount("p")), 3);
    EXPECT_EQ(run(playlists().getTrackCount("empty")), 0);
    EXPECT_TRUE(run(playlists().getPlaylistTracks("empty")).isEmpty());

    // A move counts only the cached tracks; the uncached entry keeps its place.
    run(playlists().reorderTrack("p", 1, 0));
    // The joined list is C, A, so moving index 1 to 0 puts A at 0 and C at 1. B keeps its stored 1
    // and shares it with C. The query's order by track id puts B first.
    EXPECT_EQ(entries("p"), (Entries{{"A", 0}, {"B", 1}, {"C", 1}}));
}

TEST_F(PlaylistDaoTest, PlaylistsAreListedByLastChange)
{
    createPlaylist("old", QDateTime::fromSecsSinceEpoch(100));
    createPlaylist("newest", QDateTime::fromSecsSinceEpoch(300));
    createPlaylist("middle", QDateTime::fromSecsSinceEpoch(200));

    // Queries anew at each call, so the same lambda shows the order before and after the change.
    auto ids = [&] {
        QStringList result;
        for (const auto &row : run(playlists().getAllPlaylists()))
            result.append(row.id);
        return result;
    };
    EXPECT_EQ(ids(), (QStringList{"newest", "middle", "old"}));

    // The addition stamps the current time, far later than 300, which brings "old" to the front.
    run(playlists().addTrackToPlaylist("old", "A"));
    EXPECT_EQ(ids(), (QStringList{"old", "newest", "middle"}));
}

TEST_F(PlaylistDaoTest, CreateRefusesAnExistingIdWhileUpsertUpdates)
{
    createPlaylist("p");
    EXPECT_THROW(createPlaylist("p"), DatabaseError);

    // No creation time is given, and the stored one must survive the upsert, as checked below.
    auto description = PlaylistsCompanion::insert("p", "Renamed");
    description.description = QStringLiteral("Road trip");
    run(playlists().upsertPlaylist(description));
    PlaylistsCompanion makePublic;
    makePublic.isPublic = true;
    run(playlists().updatePlaylist("p", makePublic));
    // Updating an unknown id neither throws nor creates a row.
    run(playlists().updatePlaylist("missing", makePublic));

    const auto row = run(playlists().getPlaylistById("p"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Renamed");
    EXPECT_EQ(row->description, "Road trip");
    EXPECT_TRUE(row->isPublic);
    EXPECT_EQ(row->createdAt, longAgo);
    EXPECT_EQ(row->coverUrl, std::nullopt);
    EXPECT_FALSE(run(playlists().getPlaylistById("missing")));
}

TEST_F(PlaylistDaoTest, DeleteRemovesEntriesEvenWithoutARow)
{
    createFourTrackPlaylist();
    // No row "orphan" exists in playlists, yet its entries are stored. Deleting must remove them
    // by playlist id without depending on a row.
    run(playlists().addTracksToPlaylist("orphan", {"A", "B"}));
    run(playlists().addTrackToPlaylist("other", "A"));

    run(playlists().deletePlaylist("p"));
    run(playlists().deletePlaylist("orphan"));

    EXPECT_FALSE(run(playlists().getPlaylistById("p")));
    EXPECT_TRUE(entries("p").empty());
    EXPECT_TRUE(entries("orphan").empty());
    // The same track in another playlist is not affected.
    EXPECT_EQ(entries("other"), (Entries{{"A", 0}}));
}

TEST_F(PlaylistDaoTest, ClearPlaylistTracksKeepsTheRow)
{
    createFourTrackPlaylist();
    run(playlists().clearPlaylistTracks("p"));
    EXPECT_TRUE(entries("p").empty());
    EXPECT_TRUE(run(playlists().getPlaylistById("p")));
}

TEST_F(PlaylistDaoTest, ClearAllPlaylistsEmptiesBothTablesButNotTheCache)
{
    createFourTrackPlaylist();
    run(playlists().addTrackToPlaylist("other", "A"));

    run(playlists().clearAllPlaylists());

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM playlists"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM playlist_tracks"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cached_tracks"), 4);
}

TEST_F(PlaylistDaoTest, ClearAllPlaylistsCanKeepTheEntriesOfSomePlaylists)
{
    createFourTrackPlaylist();
    run(playlists().addTrackToPlaylist("other", "A"));
    run(playlists().addTrackToPlaylist("third", "B"));

    // The list spares entries, not playlist rows. Only "p" has a row here, and both that row and
    // its entries go.
    run(playlists().clearAllPlaylists({"other", "third"}));

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM playlists"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM playlist_tracks WHERE playlist_id = 'p'"), 0);
    EXPECT_EQ(run(playlists().getPlaylistsContainingTrack("A")), QStringList{"other"});
    EXPECT_EQ(run(playlists().getPlaylistsContainingTrack("B")), QStringList{"third"});
}

TEST_F(PlaylistDaoTest, PlaylistsContainingATrackAreAllNamed)
{
    run(playlists().addTrackToPlaylist("p1", "A"));
    run(playlists().addTracksToPlaylist("p2", {"B", "A"}));
    run(playlists().addTrackToPlaylist("p3", "B"));

    auto containing = run(playlists().getPlaylistsContainingTrack("A"));
    // Sorted so that the check does not depend on the order the DAO returns.
    containing.sort();
    EXPECT_EQ(containing, (QStringList{"p1", "p2"}));
    EXPECT_TRUE(run(playlists().getPlaylistsContainingTrack("Z")).isEmpty());
}

} // namespace
} // namespace orvo::testing
