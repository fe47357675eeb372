/*
 * Checks how Qobuz and Deezer JSON records become Artist values, and how those values compare,
 * hash and print. The table tests parse a raw literal, pass it to a mapping through a function
 * pointer and then look at the result or expect a JsonTypeError. The tests share no state, so
 * their order does not matter.
 */
#include "core/utils/json_reader.h"
#include "features/artists/domain/artist.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using orvo::Artist;
using orvo::JsonTypeError;

namespace {

// A literal that is not a JSON object is reported with its text, but EXPECT_TRUE does not stop the
// test: an empty object is returned and still goes to the mapping.
QJsonObject parse(const char *json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    EXPECT_TRUE(doc.isObject()) << json;
    return doc.object();
}

} // namespace

TEST(ArtistMappings, QobuzAndDeezerRecords)
{
    const struct {
        const char *name;
        Artist (*map)(const QJsonObject &);
        const char *json;
        // The checks return void because ASSERT_ macros need that; a failed ASSERT leaves the
        // lambda alone, and the loop goes on with the next row.
        std::function<void(const Artist &)> check;
    } cases[] = {
        {"qobuz with albums", &Artist::fromQobuz,
         R"({"id": 4101, "name": "Lumen Drift", "albums_count": 2,
             "image": {"small": "s", "medium": "m", "large": "l"},
             "albums": {"total": 2, "items": [
               {"id": "0060254", "title": "Night Transit", "artist": {"id": 4101}},
               {"id": "0060259", "title": "Glass Horizons", "tracks_count": 5}]}})",
         [](const Artist &a) {
             EXPECT_EQ(a.id, "qobuz_4101");
             EXPECT_EQ(a.name, "Lumen Drift");
             // All three sizes are given and the large one wins; in a later row only "small"
             // exists, and it is taken.
             EXPECT_EQ(a.imageUrl, "l");
             // This must be an ASSERT, since the next lines index the list and would read past its
             // end if it were short.
             ASSERT_EQ(a.albums.size(), 2);
             EXPECT_EQ(a.albums[0].id, "qobuz_0060254");
             EXPECT_EQ(a.albums[1].trackCount, 5);
             EXPECT_FALSE(a.disambiguation || a.country);
             EXPECT_TRUE(a.genres.isEmpty());
         }},
        {"qobuz picture as a string, image null", &Artist::fromQobuz,
         R"({"id": 4102, "name": "Les Marées Basses", "image": null, "picture": "http://p.png"})",
         [](const Artist &a) { EXPECT_EQ(a.imageUrl, "http://p.png"); }},
        {"qobuz picture object without image", &Artist::fromQobuz,
         R"({"id": 1, "picture": {"small": "ps"}})",
         [](const Artist &a) { EXPECT_EQ(a.imageUrl, "ps"); }},
        {"qobuz defaults", &Artist::fromQobuz, R"({"id": 1})",
         [](const Artist &a) {
             // A missing name has a default, while a name of the wrong type is an error, as the
             // next test shows.
             EXPECT_EQ(a.name, "Unknown Artist");
             EXPECT_FALSE(a.imageUrl);
             EXPECT_TRUE(a.albums.isEmpty());
         }},
        {"deezer never has albums", &Artist::fromDeezer,
         R"({"id": 27, "name": "Daft Punk", "picture_big": "b", "picture_medium": "m",
             "albums": {"items": [{"id": 1}]}})",
         [](const Artist &a) {
             // The record does carry an "albums" list, so an empty result shows that the Deezer
             // mapping ignores it.
             EXPECT_EQ(a.id, "deezer_27");
             EXPECT_EQ(a.imageUrl, "b");
             EXPECT_TRUE(a.albums.isEmpty());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(c.map(parse(c.json)));
    }
}

TEST(ArtistMappings, WrongTypesAndMissingIdsAreMappingErrors)
{
    // A string is refused for "image" but accepted for "picture", which in turn refuses a number.
    // One album without an id fails the whole artist instead of being skipped.
    const struct {
        Artist (*map)(const QJsonObject &);
        const char *json;
    } cases[] = {
        {&Artist::fromQobuz, R"({"name": "No id"})"},
        {&Artist::fromDeezer, R"({"error": {"code": 800}})"},
        {&Artist::fromQobuz, R"({"id": 1, "name": 3})"},
        {&Artist::fromQobuz, R"({"id": 1, "image": "http://not-an-object"})"},
        {&Artist::fromQobuz, R"({"id": 1, "picture": 5})"},
        {&Artist::fromQobuz, R"({"id": 1, "albums": {"items": [{"title": "no id"}]}})"},
        {&Artist::fromDeezer, R"({"id": 1, "picture_xl": {}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_THROW(c.map(parse(c.json)), JsonTypeError);
    }
}

TEST(ArtistValue, EqualityHashJsonAndText)
{
    const Artist a = Artist::fromQobuz(
        parse(R"({"id": 1, "name": "A", "albums": {"items": [{"id": 2}, {"id": 3}]}})"));
    // Swapping two albums changes nothing but their order, so the order counts in the comparison.
    Artist reordered = a;
    std::swap(reordered.albums[0], reordered.albums[1]);
    Artist fromFrance = a;
    fromFrance.country = "FR";
    EXPECT_EQ(a, Artist(a));
    EXPECT_NE(a, reordered);
    EXPECT_NE(a, fromFrance);
    // Four values go in and two of them are equal, so three remain; this needs equal artists to
    // have equal hashes.
    EXPECT_EQ(QSet<Artist>({a, Artist(a), reordered, fromFrance}).size(), 3);

    const QJsonObject json = a.toJson();
    // Fields without a value are still written, as null, so the number of keys does not depend on
    // the data.
    EXPECT_EQ(json.keys().size(), 7);
    EXPECT_EQ(json["albums"].toArray().at(1).toObject(), a.albums[1].toJson());
    EXPECT_TRUE(json["country"].isNull());
    EXPECT_EQ(a.toString(), "Artist(id: qobuz_1, name: A, country: null)");
    EXPECT_EQ(fromFrance.toString(), "Artist(id: qobuz_1, name: A, country: FR)");
}
