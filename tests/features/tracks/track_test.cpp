/*
 * Pins down how a Track is made from each of its sources, and how it compares, hashes, prints and
 * shares its texts. Most mapping tests are tables: runCases parses a JSON text, sends it through
 * one mapping function and lets the case check the result, while expectTypeErrors feeds in texts
 * that must be rejected. The database test writes a row, reads it back and requires the typed
 * mapping and the key-value mapping to agree. Together the tables show that key order, default
 * titles and id prefixes differ between sources, so a rule changed for one must not be carried
 * over to the others.
 */
#include "core/utils/json_reader.h"
#include "database/database_fixture.h"
#include "database/rows/cached_track.h"
#include "features/tracks/domain/track.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using orvo::JsonTypeError;
using orvo::Track;

namespace {

// Text that is not valid JSON, or not an object, gives an empty object. A typing slip in a case
// would thus be mapped like {} and show up as default values, not as a parse error.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// One row of a mapping table. The check holds only what matters for that case, so fields it does
// not mention are left untested there.
struct MappingCase {
    const char *name;
    const char *json;
    std::function<void(const Track &)> check;
};

// Takes the mapping as a plain function pointer, which the static functions of Track fit, so one
// runner serves fromJson, fromQobuz, fromDeezer and fromCachedTrack.
void runCases(const std::vector<MappingCase> &cases, Track (*map)(const QJsonObject &))
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(map(parse(c.json)));
    }
}

// Fails if the mapping returns normally or throws something other than JsonTypeError. The JSON
// text itself labels the failure, as these inputs have no names.
void expectTypeErrors(const std::vector<const char *> &inputs, Track (*map)(const QJsonObject &))
{
    for (const char *json : inputs) {
        SCOPED_TRACE(json);
        EXPECT_THROW(map(parse(json)), JsonTypeError);
    }
}

} // namespace

// General JSON may name a field in several ways, so many cases are about which key wins: track_id
// before id, and camel case before snake case. A null counts as absent and lets the next key have
// its turn.
TEST(TrackFromJson, Mappings)
{
    runCases(
        {
            {"track_id wins over id", R"({"track_id": "t1", "id": "x"})",
             [](const Track &t) { EXPECT_EQ(t.id, "t1"); }},
            {"numeric id as text", R"({"id": 42})", [](const Track &t) { EXPECT_EQ(t.id, "42"); }},
            {"artist key alone", R"({"artist": "X"})",
             [](const Track &t) { EXPECT_EQ(t.artistName, "X"); }},
            {"camel case before snake case",
             R"({"artistName": "A", "artist_name": "B", "coverUrl": "c1", "cover_url": "c2"})",
             [](const Track &t) {
                 EXPECT_EQ(t.artistName, "A");
                 EXPECT_EQ(t.coverUrl, "c1");
             }},
            {"null falls to the next key", R"({"albumId": null, "album_id": 7})",
             [](const Track &t) { EXPECT_EQ(t.albumId, "7"); }},
            {"fractional duration truncated", R"({"duration_ms": 1234.9})",
             [](const Track &t) { EXPECT_EQ(t.durationMs, 1234); }},
            {"genres turned into text", R"({"genres": ["rock", 5]})",
             [](const Track &t) {
                 // The extra parentheses keep the comma inside the braces from splitting the
                 // macro's arguments.
                 EXPECT_EQ(t.genres, (QStringList{"rock", "5"}));
             }},
            {"empty object takes the defaults", "{}",
             [](const Track &t) {
                 EXPECT_EQ(t.id, "");
                 EXPECT_EQ(t.title, "Unknown");
                 EXPECT_EQ(t.artistId, "");
                 EXPECT_EQ(t.artistName, "Unknown Artist");
                 // These fields are optionals and must be absent, which is not the same as the
                 // empty text that id and artistId receive.
                 EXPECT_FALSE(t.albumId || t.albumTitle || t.coverUrl || t.streamUrl || t.isrc ||
                              t.localFilePath);
                 EXPECT_EQ(t.durationMs, 0);
                 EXPECT_TRUE(t.genres.isEmpty());
             }},
        },
        &Track::fromJson);
    // Defaults are for missing or null values only; a value of the wrong type throws. The leniency
    // shown above for ids and genre entries does not extend to the title, where 5 is an error, nor
    // to a duration given as text.
    expectTypeErrors({R"({"title": 5})", R"({"artistName": true})", R"({"duration_ms": "245"})",
                      R"({"genres": "rock"})", R"({"coverUrl": {}})"},
                     &Track::fromJson);
}

// Qobuz durations are seconds and are cut to whole ones before conversion: 245.9 becomes 245 and
// then 245000 ms, not 245900. For the cover, the album's images come before the track's own, and
// large before small.
TEST(TrackFromQobuz, Mappings)
{
    runCases(
        {
            {"ids: track and album prefixed, artist not",
             R"({"id": 123, "performer": {"id": 9, "name": "P"}, "album": {"id": "a1", "title": "AT"}})",
             [](const Track &t) {
                 EXPECT_EQ(t.id, "qobuz_123");
                 EXPECT_EQ(t.artistId, "9");
                 EXPECT_EQ(t.artistName, "P");
                 EXPECT_EQ(t.albumId, "qobuz_a1");
                 EXPECT_EQ(t.albumTitle, "AT");
             }},
            {"duration in seconds truncated", R"({"id": 1, "duration": 245.9})",
             [](const Track &t) { EXPECT_EQ(t.durationMs, 245000); }},
            {"album large image first",
             R"({"id": 1, "album": {"image": {"large": "L", "small": "S"}}, "image": {"large": "OL"}})",
             [](const Track &t) { EXPECT_EQ(t.coverUrl, "L"); }},
            {"own small image when the album has none",
             R"({"id": 1, "album": {"id": 2}, "image": {"small": "OS"}})",
             [](const Track &t) { EXPECT_EQ(t.coverUrl, "OS"); }},
            {"album without id gives no album id", R"({"id": 1, "album": {"title": "T"}})",
             [](const Track &t) { EXPECT_FALSE(t.albumId); }},
            {"defaults", R"({"id": 1, "genres": ["x"], "stream_url": "s"})",
             [](const Track &t) {
                 // The default title depends on the source: Unknown Track here, Unknown in
                 // fromJson, and an empty text in fromCachedTrack.
                 EXPECT_EQ(t.title, "Unknown Track");
                 EXPECT_EQ(t.artistName, "Unknown Artist");
                 EXPECT_EQ(t.artistId, "");
                 // The input does carry genres and a stream_url, but this mapping takes over
                 // neither.
                 EXPECT_TRUE(t.genres.isEmpty());
                 EXPECT_FALSE(t.streamUrl || t.coverUrl || t.albumId);
             }},
        },
        &Track::fromQobuz);
    // The id is required here, unlike in fromJson, where {} gives an empty one. Missing, null and
    // empty ids all throw; otherwise the bare prefix qobuz_ would become the id of each such
    // track.
    expectTypeErrors({R"({"title": "No id"})", R"({"id": null})", R"({"id": ""})",
                      R"({"id": 1, "performer": "P"})", R"({"id": 1, "duration": "245"})",
                      R"({"id": 1, "album": {"image": {"large": 3}}})"},
                     &Track::fromQobuz);
}

// The prefixes fall the other way round from Qobuz: the artist id becomes deezer_27, while the
// album id stays 302127. Code that compares ids across sources has to allow for this.
TEST(TrackFromDeezer, Mappings)
{
    runCases(
        {
            {"numeric album id without prefix",
             R"({"id": 3135556, "album": {"id": 302127, "title": "Discovery"}})",
             [](const Track &t) {
                 EXPECT_EQ(t.id, "deezer_3135556");
                 EXPECT_EQ(t.albumId, "302127");
                 EXPECT_EQ(t.albumTitle, "Discovery");
             }},
            {"cover order xl, big, medium",
             R"({"id": 1, "album": {"cover_big": "B", "cover_medium": "M"}})",
             [](const Track &t) { EXPECT_EQ(t.coverUrl, "B"); }},
            {"artist", R"({"id": 1, "artist": {"id": 27, "name": "Daft Punk"}, "duration": 212})",
             [](const Track &t) {
                 EXPECT_EQ(t.artistId, "deezer_27");
                 EXPECT_EQ(t.artistName, "Daft Punk");
                 // Deezer durations are seconds too: 212 times 1000.
                 EXPECT_EQ(t.durationMs, 212000);
             }},
            {"no album, no artist", R"({"id": 1, "title": "T"})",
             [](const Track &t) {
                 EXPECT_EQ(t.title, "T");
                 EXPECT_EQ(t.artistName, "Unknown Artist");
                 EXPECT_EQ(t.artistId, "");
                 EXPECT_FALSE(t.albumId || t.coverUrl);
             }},
        },
        &Track::fromDeezer);
    // An empty array for the album is a wrong type and throws, whereas leaving the album out is
    // accepted and gives no album id.
    expectTypeErrors({R"({"title": "No id"})", R"({"id": null})", R"({"id": ""})",
                      R"({"id": 1, "artist": {"name": 5}})", R"({"id": 1, "album": []})"},
                     &Track::fromDeezer);
}

// The input is a cached row in key-value form, where genres is a single text and the duration is
// already in milliseconds.
TEST(TrackFromCachedTrack, Mappings)
{
    runCases(
        {
            {"genres: empty pieces dropped, spaces kept",
             R"({"id": "t", "genres": "rock,,pop, jazz,"})",
             [](const Track &t) {
                 // Cut at its commas, the text gives rock, an empty piece, pop, jazz with a
                 // leading space, and a last empty piece. The two empty ones are dropped; the
                 // space is not trimmed.
                 EXPECT_EQ(t.genres, (QStringList{"rock", "pop", " jazz"}));
             }},
            {"column default [] reads as no genres", R"({"id": "t", "genres": "[]"})",
             [](const Track &t) { EXPECT_TRUE(t.genres.isEmpty()); }},
            {"no title stays empty", R"({"id": "t"})",
             [](const Track &t) {
                 EXPECT_EQ(t.title, "");
                 EXPECT_EQ(t.artistName, "Unknown Artist");
             }},
            {"snake case before camel case",
             R"({"id": 5, "artist_id": "s", "artistId": "c", "durationMs": 99.5})",
             [](const Track &t) {
                 EXPECT_EQ(t.id, "5");
                 // Snake case wins here, while fromJson prefers camel case, so one shared order of
                 // keys would break one of the two.
                 EXPECT_EQ(t.artistId, "s");
                 // No factor of 1000 applies: 99.5 only loses its fraction.
                 EXPECT_EQ(t.durationMs, 99);
             }},
            {"the row's own key-value form",
             R"({"id": "deezer_1", "title": "T", "artistId": "2", "artistName": "A", "albumId": "deezer_3",
                 "albumTitle": "AT", "durationMs": 1000, "coverUrl": "c", "streamUrl": null, "isrc": "I",
                 "localFilePath": "/m/a.opus", "genres": "[]", "cachedAt": 1700000000000})",
             [](const Track &t) {
                 // Ids are taken over as stored. Adding a prefix here would double the one that
                 // the mapping from the original source has already put there.
                 EXPECT_EQ(t.albumId, "deezer_3");
                 EXPECT_EQ(t.localFilePath, "/m/a.opus");
                 EXPECT_FALSE(t.streamUrl);
             }},
        },
        &Track::fromCachedTrack);
    // Genres must be text here, so an array throws. In fromJson it is the reverse: the array is
    // right and the text throws.
    expectTypeErrors({R"({"coverUrl": 1})", R"({"genres": ["a"]})", R"({"durationMs": "1"})"},
                     &Track::fromCachedTrack);
}

TEST(Track, JsonRoundTripAndTextForm)
{
    Track t;
    t.id = "deezer_1";
    t.title = "One More Time";
    t.artistId = "27";
    t.artistName = "Daft Punk";
    t.albumTitle = "Discovery";
    t.durationMs = 320000;
    t.genres = {"house", "french touch"};
    const QJsonObject json = t.toJson();
    // An absent optional is written as null and not left out; for a missing key isNull() would be
    // false.
    EXPECT_TRUE(json.value("albumId").isNull());
    EXPECT_EQ(json.value("genres").toArray().size(), 2);
    // One key for each of the twelve fields, whether or not it holds a value. A field added to the
    // output has to raise this number.
    EXPECT_EQ(json.keys().size(), 12);
    // Also shows that the nulls written above come back as absent optionals.
    EXPECT_EQ(Track::fromJson(json), t);
    EXPECT_EQ(
        t.toString(),
        "Track(id: deezer_1, title: One More Time, artistName: Daft Punk, durationMs: 320000)");
}

// Changes one field at a time and expects both the comparison and the hash to notice. A new field
// needs a line of its own here, or its absence from either would go unseen.
TEST(Track, EqualityAndHashCoverEveryField)
{
    Track base;
    base.id = "1";
    base.genres = {"a", "b"};
    // Two changes are subtler than the rest: albumId goes from absent to empty, which counts as a
    // difference, and genres keep the same entries in another order, which counts too.
    const std::vector<std::function<void(Track &)>> changes = {
        [](Track &t) { t.id = "2"; },
        [](Track &t) { t.title = "x"; },
        [](Track &t) { t.artistId = "x"; },
        [](Track &t) { t.artistName = "x"; },
        [](Track &t) { t.albumId = ""; },
        [](Track &t) { t.albumTitle = "x"; },
        [](Track &t) { t.durationMs = 1; },
        [](Track &t) { t.coverUrl = "x"; },
        [](Track &t) { t.streamUrl = "x"; },
        [](Track &t) { t.isrc = "x"; },
        [](Track &t) { t.localFilePath = "x"; },
        [](Track &t) {
            t.genres = {"b", "a"};
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Track changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base);
        // Hash containers would work even if unequal tracks had equal hashes; this check is
        // stricter and shows that each field takes part in the hash.
        EXPECT_NE(qHash(changed), qHash(base));
    }
    Track copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(qHash(copy), qHash(base));
    // The set folds the copy into base only if the hashes match and the tracks compare equal.
    EXPECT_EQ((QSet<Track>{base, copy}).size(), 1);
}

namespace {

// Describes one row and the track it should become. fill edits the row before it is written;
// expect edits a Track that already has its id and title, so a case states only how it differs
// from a default Track.
struct LocalRowCase {
    const char *name;
    std::function<void(orvo::CachedTracksCompanion &)> fill;
    std::function<void(Track &)> expect;
};

// Adds nothing of its own: run() and tracks() come from DatabaseFixture.
class TrackFromLocalRow : public orvo::testing::DatabaseFixture {};

} // namespace

// A row written to the local copy and read back maps to the same track as
// through its key-value form, with every column set, null or defaulted.
TEST_F(TrackFromLocalRow, MatchesTheKeyValueMappingForEveryColumn)
{
    const std::vector<LocalRowCase> cases{
        {"every column set",
         [](auto &row) {
             row.artistId = QStringLiteral("27");
             row.artistName = QStringLiteral("Daft Punk");
             row.albumId = QStringLiteral("deezer_302127");
             row.albumTitle = QStringLiteral("Discovery");
             row.durationMs = qint64(320000);
             row.coverUrl = QStringLiteral("https://img/1.jpg");
             row.streamUrl = QStringLiteral("https://s/1.opus");
             row.isrc = QStringLiteral("GBDUW0000059");
             row.localFilePath = QStringLiteral("/music/1.opus");
             // Comma-separated text is one of two accepted forms of this column; the last case
             // covers the other.
             row.genres = QStringLiteral("house,french touch");
         },
         [](Track &t) {
             t.artistId = "27";
             t.artistName = "Daft Punk";
             t.albumId = "deezer_302127";
             t.albumTitle = "Discovery";
             t.durationMs = 320000;
             t.coverUrl = "https://img/1.jpg";
             t.streamUrl = "https://s/1.opus";
             t.isrc = "GBDUW0000059";
             t.localFilePath = "/music/1.opus";
             t.genres = {"house", "french touch"};
         }},
        {"only the required columns: defaults and nulls", [](auto &) {},
         [](Track &t) { t.artistName = "Unknown Artist"; }},
        {"explicit nulls",
         [](auto &row) {
             // Sets the columns to null, whereas the case before leaves them untouched and so at
             // their defaults. Both must lead to the same track.
             row.artistId = std::nullopt;
             row.artistName = std::nullopt;
             row.coverUrl = std::nullopt;
             row.localFilePath = std::nullopt;
         },
         [](Track &t) { t.artistName = "Unknown Artist"; }},
        {"empty texts stay empty, not absent",
         [](auto &row) {
             row.artistId = QString("");
             row.artistName = QString("");
             row.albumId = QString("");
             row.isrc = QString("");
             row.genres = QString("");
         },
         [](Track &t) {
             // Only the optionals need a value, as a new Track already has an empty artistId,
             // artistName and genre list. An empty stored name therefore stays empty, while a null
             // one becomes Unknown Artist.
             t.albumId = "";
             t.isrc = "";
         }},
        {"genres stored as a JSON list",
         [](auto &row) { row.genres = QStringLiteral(R"(["a", "b c"])"); },
         [](Track &t) {
             t.artistName = "Unknown Artist";
             // Cut at its comma, this text would give pieces with brackets and quotes in them, so
             // the list form has to be told apart from plain text first.
             t.genres = {"a", "b c"};
         }},
    };
    for (qsizetype i = 0; i < qsizetype(cases.size()); ++i) {
        const LocalRowCase &c = cases[std::size_t(i)];
        SCOPED_TRACE(c.name);
        // Gives each case its own id, t0, t1 and so on, so that no case overwrites the row of
        // another.
        const QString id = QStringLiteral("t%1").arg(i);
        auto row = orvo::CachedTracksCompanion::insert(id, QStringLiteral("Title %1 ü"));
        c.fill(row);
        run(tracks().upsertTrack(row));

        const auto stored = run(tracks().getTrack(id));
        ASSERT_TRUE(stored);
        Track expected;
        expected.id = id;
        expected.title = QStringLiteral("Title %1 ü");
        c.expect(expected);
        EXPECT_EQ(Track::fromLocalRow(*stored), expected);
        // Ties the two mappings together: the typed row and its key-value form must give equal
        // tracks, so a rule changed in one has to be changed in the other. The comparison above is
        // still needed, as both could be wrong in the same way.
        EXPECT_EQ(Track::fromLocalRow(*stored), Track::fromCachedTrack(stored->toJson()));
    }
}

TEST(Track, RepeatedTextsAlongAListAreSharedAndKeepTheirValues)
{
    // Each text made apart, as rows read one by one make them.
    const auto text = [](const char *value) { return QString::fromUtf8(QByteArray(value)); };
    const auto track = [&](const char *id, const char *album, std::optional<QString> cover) {
        return Track{.id = text(id),
                     .title = text(id),
                     .artistId = text("a1"),
                     .artistName = text("Lumen Drift"),
                     .albumId = text(album),
                     .albumTitle = text(album),
                     .coverUrl = std::move(cover)};
    };
    QList<Track> tracks{track("t1", "al1", text("https://c/1.jpg")),
                        track("t2", "al1", text("https://c/1.jpg")),
                        track("t3", "al2", std::nullopt)};
    // Kept for a comparison by value: sharing may change where a text is stored, but not what it
    // says.
    const QList<Track> before = tracks;

    orvo::shareRepeatedTexts(tracks);

    EXPECT_EQ(tracks, before);
    // constData() points at the characters themselves, so equal pointers mean one common buffer.
    // Comparing the texts would prove nothing, as they were equal before the call.
    EXPECT_EQ(tracks[0].artistName.constData(), tracks[1].artistName.constData());
    // Sharing reaches across the whole list and not just between neighbours: the first and third
    // track use one buffer for the artist.
    EXPECT_EQ(tracks[0].artistName.constData(), tracks[2].artistName.constData());
    EXPECT_EQ(tracks[0].albumTitle->constData(), tracks[1].albumTitle->constData());
    EXPECT_EQ(tracks[0].coverUrl->constData(), tracks[1].coverUrl->constData());
    // Different texts, al1 and al2, must keep separate buffers.
    EXPECT_NE(tracks[1].albumTitle->constData(), tracks[2].albumTitle->constData());
    EXPECT_NE(tracks[0].id.constData(), tracks[1].id.constData());
    // A missing cover stays absent and does not pick up the one shared by the tracks before it.
    EXPECT_FALSE(tracks[2].coverUrl.has_value());
}
