/*
 * Checks search results as a value and as rows of a list model. Equality, hash and JSON cover
 * tracks, albums, artists and their totals but leave playlists out, while isEmpty does count them.
 * The model turns the same value into sections, each a heading followed by its rows, and
 * setResults rebuilds them for a filter.
 */
#include "features/search/domain/search_results.h"
#include "features/search/presentation/search_results_model.h"
#include "features/tracks/presentation/track_item.h"
#include "shared/enums/entity_type.h"

#include <QAbstractItemModelTester>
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
    // Equal values need equal hashes, or a set could hold both.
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
    // Four values go in and three remain, because onlyPlaylists equals the empty result.
    EXPECT_EQ(QSet<SearchResults>({withTrack, otherTotal, SearchResults{}, onlyPlaylists}).size(),
              3);

    const QJsonObject json = withTrack.toJson();
    // QJsonObject returns its keys sorted, hence the alphabetical list.
    EXPECT_EQ(json.keys(), (QStringList{"albums", "artists", "totalAlbums", "totalArtists",
                                        "totalTracks", "tracks"}));
    EXPECT_EQ(json["tracks"].toArray().at(0).toObject(), track.toJson());
    EXPECT_EQ(json["totalTracks"].toInteger(), 12);
}

TEST(EntityTypeValue, TextForms)
{
    // The text includes the type name, not just the bare value.
    EXPECT_EQ(toString(EntityType::track), "EntityType.track");
    EXPECT_EQ(toString(EntityType::album), "EntityType.album");
    EXPECT_EQ(toString(EntityType::artist), "EntityType.artist");
    EXPECT_EQ(toString(EntityType::playlist), "EntityType.playlist");
}

TEST(SearchResultsModel, SectionsFollowTheFilterUnderAModelTester)
{
    SearchResultsModel model;
    // Stays attached through the resets below and aborts the test if the model breaks the rules of
    // QAbstractItemModel.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Track track;
    track.id = "qobuz_1";
    track.title = "Song";
    Album album;
    album.id = "al";
    album.title = "Record";
    SearchResults results;
    results.tracks = {track};
    results.albums = {album};

    const auto kinds = [&] {
        QStringList seen;
        for (int row = 0; row < model.rowCount(); ++row)
            seen.append(model.data(model.index(row), SearchResultsModel::RowKindRole).toString());
        return seen;
    };
    model.setResults(results, std::nullopt);
    // There are no artists, so that section has no heading either. Row 0 is the first heading,
    // which puts the track at row 1.
    EXPECT_EQ(kinds(), (QStringList{"heading", "track", "heading", "album"}));
    EXPECT_EQ(model.data(model.index(1), SearchResultsModel::TrackRole).value<TrackItem>().track(),
              track);
    model.setResults(results, EntityType::album);
    EXPECT_EQ(kinds(), (QStringList{"heading", "album"}));
    EXPECT_EQ(model.data(model.index(1), SearchResultsModel::TitleRole), "Record");
    // An empty result must clear the rows of the one before, headings included.
    model.setResults(SearchResults{}, std::nullopt);
    EXPECT_EQ(model.rowCount(), 0);
}
