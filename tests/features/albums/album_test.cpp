/*
 * Tests the Album value and the list model that shows it. JSON shaped like the relay's answers
 * goes through Album::fromQobuz or Album::fromDeezer, first as whole albums and then as small
 * records that each single out one rule or one error. The remaining tests cover equality, hashing
 * and JSON output of a mapped album, and the rows and signals of AlbumListModel.
 */
#include "core/utils/json_reader.h"
#include "features/albums/domain/album.h"
#include "features/albums/presentation/album_list_model.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using orvo::Album;
using orvo::AlbumListModel;
using orvo::JsonTypeError;
using orvo::Track;

namespace {

// A broken literal is reported here but still gives an empty object. The check matters most for
// the error cases: an empty object has no id either, so a typing slip could otherwise pass as the
// expected error.
QJsonObject parse(const char *json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    EXPECT_TRUE(doc.isObject()) << json;
    return doc.object();
}

// A Qobuz album as the relay gives it: track items do not repeat the album.
const char *kQobuzAlbum = R"({
  "id": "0060254", "qobuz_id": 60254, "title": "Night Transit",
  "artist": {"id": 4101, "name": "Lumen Drift", "albums_count": 2},
  "image": {"small": "http://c/230.png", "thumbnail": "http://c/50.png", "large": "http://c/600.png"},
  "release_date_original": "2021-04-16", "release_date_stream": "2021-04-17",
  "tracks_count": 14, "genre": {"name": "Electronic"},
  "tracks": {"offset": 0, "limit": 50, "total": 2, "items": [
    {"id": 700101, "title": "Platform Nine", "duration": 245.9, "isrc": "FRORV2500001",
     "performer": {"id": 4101, "name": "Lumen Drift"}},
    {"id": 700102, "title": "Sodium Skyline", "duration": 20,
     "performer": {"id": 4101, "name": "Lumen Drift"},
     "image": {"large": "http://own/600.png"}}
  ]}
})";

// A Deezer album: its tracks name the album by its bare number.
const char *kDeezerAlbum = R"({
  "id": 302127, "title": "Sur la jetée", "nb_tracks": 6, "release_date": "2019-06-07",
  "cover_medium": "http://d/250.png",
  "artist": {"id": 4102, "name": "Les Marées Basses"},
  "tracks": {"data": [
    {"id": 700107, "title": "Le phare", "duration": 31,
     "artist": {"id": 4102, "name": "Les Marées Basses"},
     "album": {"id": 302127, "title": "Sur la jetée"}},
    {"id": 700108, "title": "Marée haute", "duration": 40,
     "artist": {"id": 4102, "name": "Les Marées Basses"},
     "album": {"id": 302127, "title": "Sur la jetée", "cover_big": "http://d/own-500.png"}}
  ]}
})";

} // namespace

TEST(AlbumFromQobuz, RealShapedAlbum)
{
    const Album a = Album::fromQobuz(parse(kQobuzAlbum));
    // The id is taken as the text it came in, leading zeros included; the numeric qobuz_id is not
    // used.
    EXPECT_EQ(a.id, "qobuz_0060254");
    EXPECT_EQ(a.title, "Night Transit");
    // A Qobuz artist id stays bare, unlike the album and track ids, and becomes text although it
    // came as a number.
    EXPECT_EQ(a.artistId, "4101");
    EXPECT_EQ(a.artistName, "Lumen Drift");
    EXPECT_EQ(a.coverUrl, "http://c/600.png");
    EXPECT_EQ(a.releaseDate, "2021-04-16");
    // The stated total wins over the number of tracks listed, here 14 against 2.
    EXPECT_EQ(a.trackCount, 14);
    // The record's genre is not carried over into genres.
    EXPECT_TRUE(a.genres.isEmpty());
    ASSERT_EQ(a.tracks.size(), 2);

    const Track &first = a.tracks[0];
    EXPECT_EQ(first.id, "qobuz_700101");
    // Fractions of a second are dropped before the conversion: 245.9 becomes 245 and then 245000,
    // not 245900.
    EXPECT_EQ(first.durationMs, 245000);
    // Without a cover of its own the track takes the album's large picture.
    EXPECT_EQ(first.coverUrl, "http://c/600.png");
    // Tracks belong to the album they were listed in, under its own id.
    EXPECT_EQ(first.albumId, "qobuz_0060254");
    EXPECT_EQ(first.albumTitle, "Night Transit");
    // A picture on the track itself wins over the album's.
    EXPECT_EQ(a.tracks[1].coverUrl, "http://own/600.png");
}

TEST(AlbumFromDeezer, RealShapedAlbum)
{
    const Album a = Album::fromDeezer(parse(kDeezerAlbum));
    EXPECT_EQ(a.id, "deezer_302127");
    // A bare artist number would open the Qobuz artist of that number.
    EXPECT_EQ(a.artistId, "deezer_4102");
    // Only the medium cover is given, so it is used; the order among several sizes is checked in
    // FieldRules.
    EXPECT_EQ(a.coverUrl, "http://d/250.png");
    EXPECT_EQ(a.releaseDate, "2019-06-07");
    EXPECT_EQ(a.trackCount, 6);
    ASSERT_EQ(a.tracks.size(), 2);
    for (const Track &t : a.tracks) {
        SCOPED_TRACE(t.id.toStdString());
        // The bare album number becomes the album's own id, so the cache
        // finds the album's tracks.
        EXPECT_EQ(t.albumId, "deezer_302127");
        EXPECT_EQ(t.albumTitle, "Sur la jetée");
        EXPECT_EQ(t.artistId, "deezer_4102");
    }
    EXPECT_EQ(a.tracks[0].coverUrl, "http://d/250.png");
    EXPECT_EQ(a.tracks[1].coverUrl, "http://d/own-500.png");
}

// Each row maps one small record and runs its own check, so a rule can be added without a new
// test. The function pointer lets both mappings share the table.
TEST(AlbumMappings, FieldRules)
{
    const struct {
        const char *name;
        Album (*map)(const QJsonObject &);
        const char *json;
        std::function<void(const Album &)> check;
    } cases[] = {
        {"qobuz count falls back to the mapped tracks", &Album::fromQobuz,
         R"({"id": 1, "tracks": {"items": [{"id": 1}, {"id": 2}, {"id": 3}]}})",
         [](const Album &a) { EXPECT_EQ(a.trackCount, 3); }},
        {"qobuz defaults", &Album::fromQobuz, R"({"id": 1})",
         [](const Album &a) {
             // With nothing but an id, title and artist name get fixed texts, the artist id is
             // empty, and cover and date stay unset rather than becoming empty strings.
             EXPECT_EQ(a.title, "Unknown Album");
             EXPECT_EQ(a.artistId, "");
             EXPECT_EQ(a.artistName, "Unknown Artist");
             EXPECT_FALSE(a.coverUrl || a.releaseDate);
             EXPECT_EQ(a.trackCount, 0);
             EXPECT_TRUE(a.tracks.isEmpty());
         }},
        {"qobuz small picture and stream date", &Album::fromQobuz,
         R"({"id": 1, "image": {"small": "s"}, "release_date_original": null,
             "release_date_stream": "2020"})",
         [](const Album &a) {
             // The small picture serves when there is no large one, and an explicit null for the
             // original date counts as missing, so the stream date is taken.
             EXPECT_EQ(a.coverUrl, "s");
             EXPECT_EQ(a.releaseDate, "2020");
         }},
        {"a track of another album keeps its album", &Album::fromQobuz,
         R"({"id": 1, "title": "A", "tracks": {"items": [
             {"id": 9, "album": {"id": 2, "title": "B"}}]}})",
         [](const Album &a) {
             // Only a track that names no album takes the id and title of the one it is listed in;
             // this one names album 2, which is prefixed and kept.
             EXPECT_EQ(a.tracks[0].albumId, "qobuz_2");
             EXPECT_EQ(a.tracks[0].albumTitle, "B");
         }},
        {"deezer cover order", &Album::fromDeezer,
         R"({"id": 1, "cover_big": "b", "cover_xl": "xl", "cover_medium": "m"})",
         [](const Album &a) { EXPECT_EQ(a.coverUrl, "xl"); }},
        {"deezer count falls back to the mapped tracks", &Album::fromDeezer,
         R"({"id": 1, "tracks": {"data": [{"id": 5}]}})",
         [](const Album &a) {
             // No nb_tracks, so the one mapped track is counted. It names no album and takes this
             // one's prefixed id.
             EXPECT_EQ(a.trackCount, 1);
             EXPECT_EQ(a.tracks[0].albumId, "deezer_1");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(c.map(parse(c.json)));
    }
}

// A missing, null or empty id is an error, while most other fields may be left out. A value of the
// wrong type is not converted: "12" is no track count. One bad track fails the whole album rather
// than being skipped, and an error body from the service fails because it has no id.
TEST(AlbumMappings, WrongTypesAndMissingIdsAreMappingErrors)
{
    const struct {
        Album (*map)(const QJsonObject &);
        const char *json;
    } cases[] = {
        {&Album::fromQobuz, R"({"title": "No id"})"},
        {&Album::fromQobuz, R"({"id": null})"},
        {&Album::fromDeezer, R"({"id": ""})"},
        {&Album::fromQobuz, R"({"id": 1, "tracks": {"items": [{"title": "no id"}]}})"},
        {&Album::fromDeezer, R"({"error": {"type": "DataException", "code": 800}})"},
        {&Album::fromQobuz, R"({"id": 1, "title": 5})"},
        {&Album::fromQobuz, R"({"id": 1, "artist": "Lumen Drift"})"},
        {&Album::fromQobuz, R"({"id": 1, "tracks_count": "12"})"},
        {&Album::fromQobuz, R"({"id": 1, "tracks": {"items": {}}})"},
        {&Album::fromQobuz, R"({"id": 1, "tracks": {"items": [7]}})"},
        {&Album::fromDeezer, R"({"id": 1, "nb_tracks": true})"},
        {&Album::fromDeezer, R"({"id": 1, "cover_xl": 3})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_THROW(c.map(parse(c.json)), JsonTypeError);
    }
}

TEST(AlbumValue, EqualityHashJsonAndText)
{
    const Album a = Album::fromQobuz(parse(kQobuzAlbum));
    Album reordered = a;
    // The order of the tracks is part of the value, so swapping two makes a different album.
    std::swap(reordered.tracks[0], reordered.tracks[1]);
    Album emptyArtist = a;
    // An empty name and no name at all must stay distinct, which the comparison and the set below
    // both rely on.
    emptyArtist.artistName = QString();
    Album noArtist = a;
    noArtist.artistName.reset();
    EXPECT_EQ(a, Album(a));
    EXPECT_NE(a, reordered);
    EXPECT_NE(emptyArtist, noArtist);
    // Five albums go in and four remain: only the plain copy of a is a duplicate. This needs hash
    // and equality to agree.
    EXPECT_EQ(QSet<Album>({a, Album(a), reordered, emptyArtist, noArtist}).size(), 4);

    const QJsonObject json = a.toJson();
    // A key added to or dropped from toJson() changes this number.
    EXPECT_EQ(json.keys().size(), 9);
    EXPECT_EQ(json["trackCount"].toInteger(), 14);
    EXPECT_EQ(json["tracks"].toArray().at(0).toObject(), a.tracks[0].toJson());
    EXPECT_TRUE(noArtist.toJson()["artistName"].isNull());
    EXPECT_EQ(a.toString(),
              "Album(id: qobuz_0060254, title: Night Transit, artistName: Lumen Drift, "
              "trackCount: 14)");
}

TEST(AlbumListModel, RowsFollowTheAlbumsUnderAModelTester)
{
    AlbumListModel model;
    // Attached before the first change so that it sees them all; in this mode an inconsistent row
    // signal ends the run at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy counts(&model, &AlbumListModel::countChanged);
    Album first;
    first.id = "a1";
    first.title = "First";
    first.artistName = "Band";
    Album second = first;
    second.id = "a2";
    second.coverUrl = "http://c/2.jpg";

    model.setAlbums({first, second});
    // The same list again must replace the rows, not add to them, and must not signal: two rows
    // and one countChanged.
    model.setAlbums({first, second});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(model.data(model.index(1), AlbumListModel::AlbumIdRole), "a2");
    EXPECT_EQ(model.data(model.index(1), AlbumListModel::CoverUrlRole), "http://c/2.jpg");
    // An album without a cover gives an empty string in this role, not an invalid value.
    EXPECT_EQ(model.data(model.index(0), AlbumListModel::CoverUrlRole), "");
    model.setAlbums({});
    EXPECT_EQ(model.rowCount(), 0);
    // The second signal comes from emptying the list, which takes the count from 2 to 0.
    EXPECT_EQ(counts.size(), 2);
}
