/*
 * Checks how row types convert between their C++, stored, JSON and text forms, and how they
 * compare. Times are the delicate part: whole seconds in the file, milliseconds in JSON, and
 * equality by instant. The first two tests go through a real file, the others only build row
 * objects in memory.
 */
#include "database_fixture.h"

#include "database/database_error.h"
#include "database/rows/queue_item_entry.h"

namespace orvo::testing {
namespace {

using RowsTest = DatabaseFixture;

// Date-times keep whole seconds in the file and come back in milliseconds in
// the key-value form.
TEST_F(RowsTest, DateTimesLoseTheirSubSecondPart)
{
    const QDateTime written = QDateTime::fromMSecsSinceEpoch(1'700'000'123'456);
    auto playlist = PlaylistsCompanion::insert("p", "Mix");
    playlist.createdAt = written;
    playlist.updatedAt = written;
    run(playlists().createPlaylist(playlist));

    const auto row = run(playlists().getPlaylistById("p"));

    ASSERT_TRUE(row);
    // The 456 milliseconds are dropped, not rounded, on writing. JSON then multiplies the seconds
    // by 1000, so it ends in 000.
    EXPECT_EQ(scalar("SELECT created_at FROM playlists"), 1'700'000'123);
    EXPECT_EQ(row->createdAt, QDateTime::fromSecsSinceEpoch(1'700'000'123));
    EXPECT_EQ(row->createdAt.timeSpec(), Qt::UTC);
    EXPECT_EQ(row->toJson().value("createdAt").toInteger(), 1'700'000'123'000);
}

TEST_F(RowsTest, InvalidDateTimeIsRefused)
{
    auto playlist = PlaylistsCompanion::insert("p", "Mix");
    // A default-constructed QDateTime is invalid and has no seconds value to store, so it must be
    // refused and not written as some number.
    playlist.updatedAt = QDateTime();
    EXPECT_THROW(run(playlists().createPlaylist(playlist)), InvalidDataError);
}

TEST(Rows, KeyValueFormHasCamelCaseKeysAndNulls)
{
    const CachedTrack track{.id = "t1",
                            .title = "Song",
                            .artistId = "ar1",
                            .albumId = std::nullopt,
                            .durationMs = 1234,
                            .genres = "[]",
                            .cachedAt = QDateTime::fromSecsSinceEpoch(5)};
    const QJsonObject json = track.toJson();

    // QJsonObject returns its keys sorted, so this is not the field order. Fields without a value,
    // such as albumTitle, still appear as keys.
    EXPECT_EQ(json.keys(), (QStringList{"albumId", "albumTitle", "artistId", "artistName",
                                        "cachedAt", "coverUrl", "durationMs", "genres", "id",
                                        "isrc", "localFilePath", "streamUrl", "title"}));
    EXPECT_EQ(json.value("artistId").toString(), "ar1");
    EXPECT_TRUE(json.value("albumId").isNull());
    EXPECT_EQ(json.value("durationMs").toInteger(), 1234);
    EXPECT_EQ(json.value("genres").toString(), "[]");
    EXPECT_EQ(json.value("cachedAt").toInteger(), 5000);

    const PlaylistTrackEntry entry{.playlistId = "p", .trackId = "t1", .position = 2};
    EXPECT_EQ(entry.toJson().keys(), (QStringList{"addedAt", "playlistId", "position", "trackId"}));
}

TEST(Rows, TextFormListsFieldsInOrder)
{
    const QDateTime added = QDateTime::fromSecsSinceEpoch(0);
    const PlaylistTrackEntry entry{
        .playlistId = "p", .trackId = "t1", .position = 2, .addedAt = added};
    // The expected time is formatted from the same object, which keeps the test independent of the
    // machine's time zone.
    EXPECT_EQ(entry.toString(),
              "PlaylistTrackEntry(playlistId: p, trackId: t1, position: 2, addedAt: " +
                  added.toString("yyyy-MM-dd HH:mm:ss.zzz") + ")");
    const QueueItemEntry item{.id = 1, .trackId = "t1", .trackData = "{}", .position = 0};
    EXPECT_EQ(item.toString(), "QueueItemEntry(id: 1, trackId: t1, trackData: {}, position: 0)");
}

TEST(Rows, EqualityComparesDateTimesByInstant)
{
    // Both values name the same instant, one in local time and one in UTC.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(86400);
    const QDateTime utc = local.toUTC();
    const CachedArtist a{.id = "a", .name = "N", .genres = "[]", .cachedAt = local};
    CachedArtist b = a;
    b.cachedAt = utc;
    EXPECT_EQ(a, b);
    // Equal rows must have equal hashes, or Qt's hash containers would miss them.
    EXPECT_EQ(qHash(a), qHash(b));
    // A null QString is still a value inside the optional, so it differs from the unset country in
    // the other row.
    b.country = QString();
    EXPECT_NE(a, b);
}

} // namespace
} // namespace orvo::testing
