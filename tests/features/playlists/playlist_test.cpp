/*
 * Checks how a playlist value is built from a backend record or a local row, and how it is copied,
 * compared, hashed and written out. The record tests feed JSON text through one mapping and look
 * at the resulting fields: dates and flags accept several forms, while covers and counts of the
 * wrong type raise errors. Under either spelling of a key, with underscore or camel case, the same
 * field is filled. The value tests start from one shared base playlist and change it piece by
 * piece.
 */
#include "core/utils/json_reader.h"
#include "database/rows/playlist_row.h"
#include "features/playlists/domain/playlist.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvo {
namespace {

// Text that does not parse gives an empty object and no error, so a slip in a test string would
// quietly turn it into a record without keys.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The format also accepts text without a fraction. Comparison goes by instant, so the expected
// value may be in UTC while the parsed one is in local time.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Within the time the call took: the value the mapping takes for "now".
struct Now {
    // Taken on construction, so the object has to exist before the mapping is called. The upper
    // bound is read later, when holds runs.
    QDateTime before = QDateTime::currentDateTime();
    bool holds(const QDateTime &value) const
    {
        return value >= before && value <= QDateTime::currentDateTime();
    }
};

TEST(PlaylistDate, ParsesTheFormsABackendSends)
{
    struct Case {
        const char *json;
        QDateTime expected;
    };
    // Whole numbers are seconds since 1970, so 86400 is one day later. The offset +02:00 turns
    // 10:15:30 into 08:15:30 UTC, and microseconds are cut to 123 ms. The last two cases show the
    // choice of key: null gives way to createdAt, but 60 wins over 86400.
    const std::vector<Case> cases = {
        {R"({"created_at": 86400})", utc("1970-01-02T00:00:00Z")},
        {R"({"created_at": 0})", utc("1970-01-01T00:00:00Z")},
        {R"({"created_at": "2024-03-01T10:15:30Z"})", utc("2024-03-01T10:15:30Z")},
        {R"({"created_at": "2024-03-01T10:15:30.123+02:00"})", utc("2024-03-01T08:15:30.123Z")},
        {R"({"created_at": "2024-03-01T10:15:30.123456Z"})", utc("2024-03-01T10:15:30.123Z")},
        {R"({"createdAt": "2024-03-01T10:15:30Z"})", utc("2024-03-01T10:15:30Z")},
        {R"({"created_at": null, "createdAt": 86400})", utc("1970-01-02T00:00:00Z")},
        {R"({"created_at": 60, "createdAt": 86400})", utc("1970-01-01T00:01:00Z")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Playlist::fromPlaylistRow(parse(c.json)).createdAt, c.expected);
    }
    // Whole seconds give an instant in local time.
    EXPECT_EQ(Playlist::_parseDate(QJsonValue(86400)).timeSpec(), Qt::LocalTime);
}

TEST(PlaylistDate, AnythingButANumberOrTextIsTheCurrentTime)
{
    // A fraction such as 1.5 does not count as a number of seconds and ends up here as well. None
    // of these records has updated_at, so both dates take the current time.
    for (const char *json :
         {R"({})", R"({"created_at": null})", R"({"created_at": true})", R"({"created_at": [1]})",
          R"({"created_at": {"s": 1}})", R"({"created_at": 1.5})"}) {
        SCOPED_TRACE(json);
        const Now now;
        const Playlist p = Playlist::fromPlaylistRow(parse(json));
        EXPECT_TRUE(now.holds(p.createdAt));
        EXPECT_TRUE(now.holds(p.updatedAt));
    }
}

TEST(PlaylistDate, MalformedTextIsAFormatError)
{
    // Text has to be a date: the empty string is an error and not a missing value, and so is month
    // 13. The second record shows that the update time follows the same rule.
    for (const char *json : {R"({"created_at": "yesterday"})", R"({"updated_at": ""})",
                             R"({"created_at": "2024-13-01T00:00:00Z"})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Playlist::fromPlaylistRow(parse(json)), PlaylistDateFormatError);
    }
}

TEST(PlaylistBool, ParsesBooleansIntegersAndText)
{
    struct Case {
        const char *json;
        bool expected;
    };
    // Only true, the number 1, and the texts "1" and "true" in any letter case mean public. 2, -1
    // and 1.5 do not, and " 1" is not trimmed. A null lets isPublic decide, whereas a false is a
    // value and stands.
    const std::vector<Case> cases = {
        {R"({"is_public": true})", true},
        {R"({"is_public": false})", false},
        {R"({"is_public": 1})", true},
        {R"({"is_public": 0})", false},
        {R"({"is_public": 2})", false},
        {R"({"is_public": -1})", false},
        {R"({"is_public": 1.5})", false},
        {R"({"isPublic": "TRUE"})", true},
        {R"({"is_public": "True"})", true},
        {R"({"is_public": "1"})", true},
        {R"({"is_public": " 1"})", false},
        {R"({"is_public": "yes"})", false},
        {R"({"is_public": "false"})", false},
        {R"({"is_public": ""})", false},
        {R"({"is_public": null})", false},
        {R"({"is_public": [true]})", false},
        {R"({"is_public": {}})", false},
        {R"({})", false},
        {R"({"is_public": null, "isPublic": true})", true},
        {R"({"is_public": false, "isPublic": true})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Playlist::fromPlaylistRow(parse(c.json)).isPublic, c.expected);
    }
}

TEST(Playlist, ReadsABackendRecord)
{
    // The numeric id becomes the text "42" and the count 12.9 is cut to 12, not rounded to 13.
    const Playlist p = Playlist::fromPlaylistRow(parse(R"({
        "id": 42, "name": "Road trip", "description": "Summer", "is_public": 1,
        "cover_url": "https://img/c.jpg", "created_at": 86400,
        "updated_at": "2024-03-01T10:15:30Z", "track_count": 12.9,
        "tracks": [{"id": "t1"}]})"));

    EXPECT_EQ(p.id, "42");
    EXPECT_EQ(p.name, "Road trip");
    EXPECT_EQ(p.description, "Summer");
    EXPECT_TRUE(p.isPublic);
    EXPECT_EQ(p.coverUrl, "https://img/c.jpg");
    EXPECT_EQ(p.createdAt, utc("1970-01-02T00:00:00Z"));
    EXPECT_EQ(p.updatedAt, utc("2024-03-01T10:15:30Z"));
    EXPECT_EQ(p.trackCount, 12);
    // The tracks key of the record is not read. The list stays empty although the record names one
    // track and a count of 12.
    EXPECT_TRUE(p.tracks.isEmpty());
}

TEST(Playlist, MissingKeysTakeDefaults)
{
    // Also reads the camel case spelling of both keys, with no underscore form present.
    const Playlist p = Playlist::fromPlaylistRow(parse(R"({"coverUrl": "c", "trackCount": 3})"));
    EXPECT_EQ(p.id, "");
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.description, std::nullopt);
    EXPECT_FALSE(p.isPublic);
    EXPECT_EQ(p.coverUrl, "c");
    EXPECT_EQ(p.trackCount, 3);

    // An explicit null has the same effect as a missing key.
    const Playlist empty = Playlist::fromPlaylistRow(parse(R"({"description": null})"));
    EXPECT_EQ(empty.description, std::nullopt);
    EXPECT_EQ(empty.coverUrl, std::nullopt);
    EXPECT_EQ(empty.trackCount, 0);
}

TEST(Playlist, ValuesOfTheWrongTypeAreTypeErrors)
{
    // Unlike dates and flags, these fields do not fall back to a default. The text "3" is refused
    // as a count, even though it could be read as a number.
    for (const char *json :
         {R"({"cover_url": 5})", R"({"track_count": "3"})", R"({"trackCount": true})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Playlist::fromPlaylistRow(parse(json)), JsonTypeError);
    }
}

TEST(Playlist, ReadsALocalRowWithoutTracks)
{
    const PlaylistRow row{.id = "p1",
                          .name = "Mix",
                          .description = std::nullopt,
                          .isPublic = true,
                          .coverUrl = "c",
                          .createdAt = utc("2024-01-01T00:00:00Z"),
                          .updatedAt = utc("2024-02-01T00:00:00Z")};
    const Playlist p = Playlist::fromLocalRow(row);
    // The row supplies neither tracks nor a count, so the result has an empty list and 0, which
    // says nothing about how many entries are stored.
    EXPECT_EQ(p, (Playlist{.id = "p1",
                           .name = "Mix",
                           .description = std::nullopt,
                           .isPublic = true,
                           .coverUrl = "c",
                           .createdAt = row.createdAt,
                           .updatedAt = row.updatedAt,
                           .tracks = {},
                           .trackCount = 0}));
}

class PlaylistValue : public ::testing::Test {
protected:
    static Track track(const char *id)
    {
        Track t;
        t.id = QString::fromLatin1(id);
        t.title = QStringLiteral("Title ") + t.id;
        return t;
    }
    // The count matches the two tracks here, but nothing ties them together, as the copy test
    // below shows.
    Playlist base{.id = "p",
                  .name = "Mix",
                  .description = "d",
                  .isPublic = false,
                  .coverUrl = std::nullopt,
                  .createdAt = utc("2024-01-01T00:00:00Z"),
                  .updatedAt = utc("2024-01-02T00:00:00Z"),
                  .tracks = {track("a"), track("b")},
                  .trackCount = 2};
};

TEST_F(PlaylistValue, CopyWithReplacesOnlyWhatItIsGiven)
{
    EXPECT_EQ(base.copyWith(), base);
    // An empty optional means "keep", so the first argument leaves the tracks alone while the
    // count changes to 7.
    const Playlist counted = base.copyWith(std::nullopt, 7);
    EXPECT_EQ(counted.trackCount, 7);
    EXPECT_EQ(counted.tracks, base.tracks);
    // An empty list is a given value and replaces the tracks. The count is not worked out again
    // and stays at 2.
    const Playlist emptied = base.copyWith(QList<Track>{});
    EXPECT_TRUE(emptied.tracks.isEmpty());
    EXPECT_EQ(emptied.trackCount, 2);
    EXPECT_EQ(emptied.name, base.name);
    EXPECT_EQ(emptied.updatedAt, base.updatedAt);
}

TEST_F(PlaylistValue, EqualityAndHashFollowEveryFieldAndTrackOrder)
{
    // One change for each field, plus a swap of the two tracks. A field added to the type needs an
    // entry here, or a comparison that forgets it goes unnoticed. The cover goes from no value to
    // an empty text, which must count as different.
    const std::vector<std::function<void(Playlist &)>> changes = {
        [](Playlist &p) { p.id = "q"; },
        [](Playlist &p) { p.name = "Other"; },
        [](Playlist &p) { p.description = std::nullopt; },
        [](Playlist &p) { p.isPublic = true; },
        [](Playlist &p) { p.coverUrl = ""; },
        [](Playlist &p) { p.createdAt = p.createdAt.addSecs(1); },
        [](Playlist &p) { p.updatedAt = p.updatedAt.addSecs(1); },
        [](Playlist &p) {
            p.tracks = {p.tracks[1], p.tracks[0]};
        },
        [](Playlist &p) { p.trackCount = 3; },
    };
    Playlist same = base;
    EXPECT_EQ(same, base);
    EXPECT_EQ(qHash(same), qHash(base));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // The changes have no names, so the index is what tells which of them failed.
        SCOPED_TRACE(i);
        Playlist changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base);
        // Different values may share a hash in general. For these particular changes the test
        // demands different ones, which shows that each field enters the hash.
        EXPECT_NE(qHash(changed), qHash(base));
    }
}

TEST_F(PlaylistValue, TextAndKeyValueForms)
{
    EXPECT_EQ(base.toString(), "Playlist(id: p, name: Mix, trackCount: 2)");

    const QJsonObject json = base.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and does not
    // follow the order of the fields.
    EXPECT_EQ(json.keys(), (QStringList{"coverUrl", "createdAt", "description", "id", "isPublic",
                                        "name", "trackCount", "tracks", "updatedAt"}));
    // A missing cover is written as null, so the key is present either way.
    EXPECT_TRUE(json.value("coverUrl").isNull());
    EXPECT_EQ(json.value("trackCount").toInt(), 2);
    EXPECT_EQ(json.value("tracks").toArray().at(1).toObject(), base.tracks[1].toJson());
    // ISO 8601 text of the local date-time, read back to the same instant.
    const QString created = json.value("createdAt").toString();
    EXPECT_EQ(created, base.createdAt.toLocalTime().toString(Qt::ISODateWithMs));
    // The text of a local time carries no offset, and reading it back assumes local time again.
    // That is why the instant survives, as long as both happen in the same time zone.
    EXPECT_EQ(QDateTime::fromString(created, Qt::ISODateWithMs), base.createdAt);
}

} // namespace
} // namespace orvo
