/*
 * Checks how cached tracks, albums and artists are written and read back through the DAOs. Writes
 * take companions, in which a column can be absent, present with null or present with a value, and
 * most tests turn on that difference. A test passes the task a DAO call returns to run(), which
 * yields its result or throws its error, then reads the row back through a getter or counts rows
 * with plain SQL. Tables of cases cover column handling and refused inserts; single tests cover
 * batches, partial updates, lookups and overlapping writes.
 */
#include "database_fixture.h"

#include "database/database_error.h"

#include <functional>

namespace orvo::testing {
namespace {

// A fixed time in 1970, far from the clock at test time. An upsert that stamped the row afresh
// would therefore give a visibly different cachedAt.
const QDateTime firstCached = QDateTime::fromSecsSinceEpoch(1000);

class TrackCacheDaoTest : public DatabaseFixture {
protected:
    // A fully cached track, as a catalogue read and a download left it.
    void cacheDownloadedTrack()
    {
        // Leaves genres unset, so a test that reads "[]" there is seeing the value storage
        // supplies and not one written here.
        auto track = CachedTracksCompanion::insert("t1", "Song");
        track.artistName = QStringLiteral("Artist");
        track.albumId = QStringLiteral("al1");
        track.durationMs = qint64(180000);
        track.localFilePath = QStringLiteral("/music/t1.opus");
        track.cachedAt = firstCached;
        run(tracks().upsertTrack(track));
    }
};

// One way of changing a column in a second upsert. The change function edits the companion before
// it is written, and the two optionals are what the row must hold afterwards, with nullopt
// standing for a database null.
struct UpsertCase {
    const char *name;
    std::function<void(CachedTracksCompanion &)> change;
    std::optional<QString> localFilePath;
    std::optional<QString> artistName;

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
    // failing case would be shown as the raw bytes of the struct.
    friend void PrintTo(const UpsertCase &c, std::ostream *os) { *os << c.name; }
};

class TrackUpsertTest : public TrackCacheDaoTest,
                        public ::testing::WithParamInterface<UpsertCase> {};

// Runs once per case against the same stored row. The update has the id of that row, so it meets
// the existing "t1" instead of adding a track. It never sets albumId, durationMs or cachedAt, so
// those three must come through unchanged in every case.
TEST_P(TrackUpsertTest, SetsOnlyPresentColumnsAndKeepsCachedAt)
{
    cacheDownloadedTrack();
    // Sets the id and title only. Whatever the case does not add stays absent, which must not be
    // taken as a wish to clear the column.
    auto update = CachedTracksCompanion::insert("t1", "Song (remastered)");
    GetParam().change(update);

    run(tracks().upsertTrack(update));

    const auto track = run(tracks().getTrack("t1"));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Song (remastered)");
    EXPECT_EQ(track->localFilePath, GetParam().localFilePath);
    EXPECT_EQ(track->artistName, GetParam().artistName);
    EXPECT_EQ(track->albumId, "al1");
    EXPECT_EQ(track->durationMs, 180000);
    // Neither write sets genres, so this is the default for a new row, and the update must not
    // disturb it.
    EXPECT_EQ(track->genres, "[]");
    EXPECT_EQ(track->cachedAt, firstCached);
}

// The final lambda turns the name of a case into the test name. GoogleTest needs such names to be
// unique and made of letters, digits or underscores, so a new case must not use spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, TrackUpsertTest,
                         ::testing::Values(UpsertCase{"AbsentColumnsKeepStoredValues",
                                                      [](auto &) {}, "/music/t1.opus", "Artist"},
                                           UpsertCase{"PresentNullClears",
                                                      [](auto &c) {
                                                          // Assigning nullopt makes the column present with a
                                                          // null value. That clears "/music/t1.opus", whereas
                                                          // leaving the field alone, as the first case does,
                                                          // keeps it.
                                                          c.localFilePath = std::nullopt;
                                                          c.artistName = std::nullopt;
                                                      },
                                                      std::nullopt, std::nullopt},
                                           UpsertCase{"PresentValueReplaces",
                                                      [](auto &c) {
                                                          c.localFilePath =
                                                              QStringLiteral("/music/other.opus");
                                                          c.artistName = QStringLiteral("Other");
                                                      },
                                                      "/music/other.opus", "Other"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The batch names "t1" twice, so its second item must find the row its first item made. The title
// ends as "Second", while "al1" survives because the second item leaves albumId absent. Applied in
// the other order, the title would end as "First".
TEST_F(TrackCacheDaoTest, UpsertTracksAppliesItemsInOrder)
{
    auto first = CachedTracksCompanion::insert("t1", "First");
    first.albumId = QStringLiteral("al1");
    auto second = CachedTracksCompanion::insert("t1", "Second");
    auto other = CachedTracksCompanion::insert("t2", "Other");

    run(tracks().upsertTracks({first, second, other}));

    const auto track = run(tracks().getTrack("t1"));
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Second");
    EXPECT_EQ(track->albumId, "al1");
    EXPECT_TRUE(run(tracks().getTrack("t2")));
    // An empty batch is valid input and must finish without an error.
    EXPECT_NO_THROW(run(tracks().upsertTracks({})));
}

// A long batch and a long read carry every text exactly: texts of every
// length and script, shorter ones after longer ones, empty ones, rows of two
// shapes taking turns, and columns whose values repeat (an album's artist)
// beside columns of distinct values, read back over many rows.
TEST_F(TrackCacheDaoTest, LongBatchesAndReadsKeepEveryTextAsWritten)
{
    // The five patterns take turns, so a short text regularly follows a longer one: row 0 has the
    // long title and row 4 just "4". Text left over from an earlier row would show. The scripts
    // need one to four bytes per character in UTF-8, so a length counted in characters would cut
    // some titles short.
    const QStringList titles = {QStringLiteral("A much longer title than the ones after it, %1"),
                                QStringLiteral("Caf\u00e9 %1"), QStringLiteral("\u6771\u4eac %1"),
                                QStringLiteral("\U0001F3B5 %1"), QStringLiteral("%1")};
    QList<CachedTracksCompanion> written;
    for (int i = 0; i < 120; ++i) {
        auto track = CachedTracksCompanion::insert(QStringLiteral("t%1").arg(i),
                                                   titles[i % titles.size()].arg(i));
        // Ten tracks share an album and thirty share an artist, so row 35 is in "al3" by artist
        // number 1. Titles and ids differ on every row.
        track.albumId = QStringLiteral("al%1").arg(i / 10);
        // Every seventh row gets an empty name. It is a present, empty text and must not come back
        // as a null.
        track.artistName = i % 7 == 0 ? QString() : QStringLiteral("Artist \u00d8 %1").arg(i / 30);
        // Even rows set two columns that odd rows leave absent, so neighbouring rows need
        // different column lists. The isrc is null both ways: written as null on even rows, never
        // written on odd ones.
        if (i % 2 == 0) {
            track.coverUrl = QStringLiteral("https://img.example/%1.jpg").arg(i / 10);
            track.isrc = std::nullopt;
        }
        written.append(track);
    }
    QStringList ids;
    for (const auto &track : written)
        ids.append(track.id.value());
    run(tracks().upsertTracks(written));
    // Reading through a playlist gives the rows a known order, that of the ids added. The loop
    // below relies on it to compare row i with written[i].
    run(playlists().addTracksToPlaylist("p", ids));

    const auto read = run(playlists().getPlaylistTracks("p"));

    ASSERT_EQ(read.size(), written.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const auto &track = read[i];
        const auto &expected = written[i];
        EXPECT_EQ(track.id, expected.id.value());
        EXPECT_EQ(track.title, expected.title.value()) << i;
        EXPECT_EQ(track.albumId, expected.albumId.value()) << i;
        EXPECT_EQ(track.artistName, expected.artistName.value()) << i;
        EXPECT_EQ(track.coverUrl, i % 2 == 0 ? expected.coverUrl.value() : std::nullopt) << i;
        EXPECT_EQ(track.isrc, std::nullopt) << i;
        EXPECT_EQ(track.genres, "[]");
    }
    // Album "al11" holds rows 110 to 119. The last one uses the bare "%1" pattern, since 119 % 5
    // is 4, so its title is "119".
    const auto album = run(tracks().getTracksByAlbum("al11"));
    ASSERT_EQ(album.size(), 10);
    EXPECT_EQ(album.back().title, written[119].title.value());
}

TEST_F(TrackCacheDaoTest, FailingBatchWritesNothing)
{
    // The trigger is attached to cached_tracks, so the table has to exist before the statement
    // runs. It fires only for the id "bad", which lets the seeding below succeed.
    open();
    // SQLite refuses one row in the middle of the batch.
    raw().exec("CREATE TRIGGER refuse BEFORE INSERT ON cached_tracks WHEN NEW.id = 'bad' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    cacheDownloadedTrack();
    auto changed = CachedTracksCompanion::insert("t1", "Changed");

    // The refused row is third, so an insert and an update come before it and one insert after it.
    // The batch must be undone as a whole: "t0" has to vanish again and "t1" has to get its old
    // title back.
    EXPECT_THROW(run(tracks().upsertTracks({CachedTracksCompanion::insert("t0", "Before"), changed,
                                            CachedTracksCompanion::insert("bad", "Bad"),
                                            CachedTracksCompanion::insert("t3", "After")})),
                 DatabaseError);

    // The one row left is the seeded "t1"; neither "t0" nor "t3" may be there.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cached_tracks"), 1);
    EXPECT_EQ(run(tracks().getTrack("t1"))->title, "Song");
}

// An insert that lacks a required column. The write function starts the insert, column is the name
// the error must carry, and table is the one that must still be empty afterwards.
struct MissingColumnCase {
    const char *name;
    std::function<QCoro::Task<>(AppDatabase &)> write;
    const char *column;
    const char *table;

    friend void PrintTo(const MissingColumnCase &c, std::ostream *os) { *os << c.name; }
};

class MissingColumnTest : public DatabaseFixture,
                          public ::testing::WithParamInterface<MissingColumnCase> {};

TEST_P(MissingColumnTest, InsertIsRefusedNamingTheColumn)
{
    open();
    try {
        run(GetParam().write(db()));
        // FAIL() also returns from the test, so the row count is not reached when the insert went
        // through. An exception of another type is not caught here and fails the test as well.
        FAIL() << "the insert was accepted";
    } catch (const InvalidDataError &error) {
        EXPECT_EQ(error.column(), GetParam().column);
        EXPECT_NE(std::string(error.what()).find(GetParam().column), std::string::npos);
    }
    // For the batch case this also shows that the complete first item was not stored on its own.
    EXPECT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + GetParam().table), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingColumnTest,
    ::testing::Values(MissingColumnCase{"TrackTitle",
                                        [](AppDatabase &db) {
                                            // Built empty instead of through insert(), which asks
                                            // for both the id and the title, so that one of them
                                            // can be left out.
                                            CachedTracksCompanion track;
                                            track.id = QStringLiteral("t1");
                                            return db.trackCacheDao().upsertTrack(track);
                                        },
                                        "title", "cached_tracks"},
                      MissingColumnCase{"TrackIdInBatch",
                                        [](AppDatabase &db) {
                                            // The faulty item comes second, after a complete one,
                                            // so the refusal has to cover the whole batch.
                                            CachedTracksCompanion track;
                                            track.title = QStringLiteral("Song");
                                            return db.trackCacheDao().upsertTracks(
                                                {CachedTracksCompanion::insert("t1", "Fine"),
                                                 track});
                                        },
                                        "id", "cached_tracks"},
                      MissingColumnCase{"AlbumTitle",
                                        [](AppDatabase &db) {
                                            CachedAlbumsCompanion album;
                                            album.id = QStringLiteral("al1");
                                            return db.trackCacheDao().upsertAlbum(album);
                                        },
                                        "title", "cached_albums"},
                      MissingColumnCase{"ArtistName",
                                        [](AppDatabase &db) {
                                            CachedArtistsCompanion artist;
                                            artist.id = QStringLiteral("ar1");
                                            return db.trackCacheDao().upsertArtist(artist);
                                        },
                                        "name", "cached_artists"},
                      MissingColumnCase{"PlaylistName",
                                        [](AppDatabase &db) {
                                            PlaylistsCompanion playlist;
                                            playlist.id = QStringLiteral("p1");
                                            return db.playlistDao().createPlaylist(playlist);
                                        },
                                        "name", "playlists"}),
    [](const auto &info) { return std::string(info.param.name); });

// The result of updateTrack is the number of rows changed: 1 for the stored track, 0 for an
// unknown id. Unlike an upsert, it accepts a companion without id or title, and it must not create
// the row it fails to find.
TEST_F(TrackCacheDaoTest, UpdateTrackChangesOnlyTheGivenColumnAndNeverInserts)
{
    cacheDownloadedTrack();
    CachedTracksCompanion clear;
    clear.localFilePath = std::nullopt;
    CachedTracksCompanion elsewhere;
    elsewhere.localFilePath = QStringLiteral("/music/x.opus");

    EXPECT_EQ(run(tracks().updateTrack("t1", clear)), 1);
    EXPECT_EQ(run(tracks().updateTrack("missing", elsewhere)), 0);

    const auto track = run(tracks().getTrack("t1"));
    EXPECT_EQ(track->localFilePath, std::nullopt);
    EXPECT_EQ(track->title, "Song");
    EXPECT_EQ(track->artistName, "Artist");
    EXPECT_FALSE(run(tracks().getTrack("missing")));
}

// An unknown id is an ordinary outcome and not an error: single lookups give an empty optional,
// the album listing an empty list.
TEST_F(TrackCacheDaoTest, ReadsOfUncachedIdsGiveNothing)
{
    EXPECT_FALSE(run(tracks().getTrack("nope")));
    EXPECT_FALSE(run(tracks().getAlbum("nope")));
    EXPECT_FALSE(run(tracks().getArtist("nope")));
    EXPECT_TRUE(run(tracks().getTracksByAlbum("nope")).isEmpty());
}

TEST_F(TrackCacheDaoTest, TracksAreFoundByAlbum)
{
    auto inAlbum = [](const char *id, const char *album) {
        auto track = CachedTracksCompanion::insert(id, id);
        track.albumId = QString::fromUtf8(album);
        return track;
    };
    run(tracks().upsertTracks({inAlbum("t1", "al1"), inAlbum("t2", "al2"), inAlbum("t3", "al1")}));

    QStringList ids;
    for (const auto &track : run(tracks().getTracksByAlbum("al1")))
        ids.append(track.id);
    // Sorted because this test is about which tracks belong to the album, not about the order they
    // are listed in.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"t1", "t3"}));
}

// The second upserts leave cachedAt, trackCount and country absent. The values of the first write
// must remain, next to the new names and the release date added later.
TEST_F(TrackCacheDaoTest, AlbumAndArtistUpsertsKeepTheFirstCachingTime)
{
    auto album = CachedAlbumsCompanion::insert("al1", "Album");
    album.trackCount = qint64(10);
    album.cachedAt = firstCached;
    run(tracks().upsertAlbum(album));
    auto artist = CachedArtistsCompanion::insert("ar1", "Artist");
    artist.country = QStringLiteral("FR");
    artist.cachedAt = firstCached;
    run(tracks().upsertArtist(artist));

    auto albumAgain = CachedAlbumsCompanion::insert("al1", "Album (deluxe)");
    albumAgain.releaseDate = QStringLiteral("2020");
    run(tracks().upsertAlbum(albumAgain));
    run(tracks().upsertArtist(CachedArtistsCompanion::insert("ar1", "Renamed")));

    const auto storedAlbum = run(tracks().getAlbum("al1"));
    ASSERT_TRUE(storedAlbum);
    EXPECT_EQ(storedAlbum->title, "Album (deluxe)");
    EXPECT_EQ(storedAlbum->releaseDate, "2020");
    EXPECT_EQ(storedAlbum->trackCount, 10);
    EXPECT_EQ(storedAlbum->cachedAt, firstCached);
    const auto storedArtist = run(tracks().getArtist("ar1"));
    ASSERT_TRUE(storedArtist);
    EXPECT_EQ(storedArtist->name, "Renamed");
    EXPECT_EQ(storedArtist->country, "FR");
    EXPECT_EQ(storedArtist->cachedAt, firstCached);
}

// Callers on the UI thread start operations without waiting for each other;
// the connection runs them one at a time.
TEST_F(TrackCacheDaoTest, OperationsStartedTogetherAllComplete)
{
    // QCoro tasks start running when they are created, so the loop has begun fifty writes before
    // the first one is waited for.
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 50; ++i)
        writes.push_back(tracks().upsertTrack(
            CachedTracksCompanion::insert(QString::number(i), QStringLiteral("Song"))));
    // A task can be moved but not copied, so each is handed over to run() and the vector keeps
    // only emptied tasks.
    for (auto &write : writes)
        run(std::move(write));
    // The ids "0" to "49" are distinct, so a lost write would lower the count.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cached_tracks"), 50);
}

} // namespace
} // namespace orvo::testing
