/*
 * Checks the value rules of SearchResults, namely emptiness, equality, hashing and JSON, and the
 * text forms of EntityType.
 */
#include "features/search/domain/search_results.h"
#include "shared/enums/entity_type.h"

#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

using namespace orvo;

TEST(SearchResultsValue, PlaylistsCountAsFoundButTakeNoPartInEqualityOrJson)
{
    Playlist mix;
    mix.id = "p1";
    mix.name = "Mix";
    SearchResults onlyPlaylists;
    onlyPlaylists.playlists = {mix};
    EXPECT_TRUE(SearchResults{}.isEmpty());
    EXPECT_FALSE(onlyPlaylists.isEmpty());
    EXPECT_EQ(onlyPlaylists, SearchResults{});
    // Equal values must have equal hashes, or a QSet could hold both, so the hash has to leave out
    // playlists as well.
    EXPECT_EQ(qHash(onlyPlaylists), qHash(SearchResults{}));

    Track track;
    track.id = "qobuz_1";
    SearchResults withTrack;
    withTrack.tracks = {track};
    withTrack.totalTracks = 12;
    EXPECT_NE(withTrack, SearchResults{});
    SearchResults otherTotal = withTrack;
    otherTotal.totalTracks = 13;
    EXPECT_NE(withTrack, otherTotal);
    // Four values give three entries, since onlyPlaylists and the empty result are equal.
    EXPECT_EQ(QSet<SearchResults>({withTrack, otherTotal, SearchResults{}, onlyPlaylists}).size(),
              3);

    const QJsonObject json = withTrack.toJson();
    // QJsonObject lists its keys in sorted order, whatever order toJson inserted them in. There is
    // no playlists key.
    EXPECT_EQ(json.keys(), (QStringList{"albums", "artists", "totalAlbums", "totalArtists",
                                        "totalTracks", "tracks"}));
    EXPECT_EQ(json["tracks"].toArray().at(0).toObject(), track.toJson());
    EXPECT_EQ(json["totalTracks"].toInteger(), 12);
}

TEST(EntityTypeValue, TextForms)
{
    EXPECT_EQ(toString(EntityType::track), "EntityType.track");
    EXPECT_EQ(toString(EntityType::album), "EntityType.album");
    EXPECT_EQ(toString(EntityType::artist), "EntityType.artist");
    EXPECT_EQ(toString(EntityType::playlist), "EntityType.playlist");
}
