/*
 * Checks how a track is liked and unliked, with a fake backend whose liked list lives in liked_.
 * The route handlers read and change that list when a request arrives, so a toggle shows up in the
 * next track answer. Tests read and toggle through graph_, a provider container built on the
 * fixture's repository_, and compare the result with liked_ for the backend and localTrackIds for
 * the local copy. A removal has to be routed with serveRemoval before the toggle that needs it.
 */
#include "playlist_fixture.h"

#include "core/network/transport_error.h"
#include "features/playlists/playlists_providers.h"

#include <memory>

namespace orvo::testing {
namespace {

// The backend's liked-tracks playlist "L" as a small fake: additions and
// removals change what its track list answers.
class PlaylistLikesTest : public PlaylistFixture {
protected:
    void SetUp() override
    {
        servePlaylists({{"L", likedPlaylistName}});
        server_.route("GET", "/api/playlists/L/tracks", [this](const RecordedRequest &) {
            QJsonArray records;
            for (const QString &id : std::as_const(liked_))
                records.append(trackRecord(id));
            return ScriptedResponse::json(200, records);
        });
        server_.route("POST", "/api/playlists/L/tracks", [this](const RecordedRequest &request) {
            liked_.append(request.json().toObject().value("track_id").toString());
            return ScriptedResponse::json(201, QJsonObject{});
        });
    }

    // Routing a path again replaces its earlier answer, so a test can call this after SetUp to
    // swap the list.
    void servePlaylists(const QList<QPair<QString, QString>> &playlists)
    {
        QJsonArray records;
        for (const auto &[id, name] : playlists)
            records.append(QJsonObject{{"id", id}, {"name", name}});
        server_.route("GET", "/api/playlists", ScriptedResponse::json(200, records));
    }
    void serveRemoval(const QString &trackId)
    {
        server_.route("DELETE", "/api/playlists/L/tracks/" + trackId,
                      [this, trackId](const RecordedRequest &) {
                          liked_.removeAll(trackId);
                          return ScriptedResponse::json(200, QJsonObject{});
                      });
    }

    std::unique_ptr<graph::ProviderContainer> makeGraph()
    {
        return std::make_unique<graph::ProviderContainer>(std::vector<graph::Override>{
            graph::overrideWithValue(playlistRepositoryProvider, repository_)});
    }
    bool isLiked(const QString &trackId)
    {
        return run(graph_->readFuture(isTrackLikedProvider(trackId)));
    }
    std::optional<bool> toggle(const QString &trackId)
    {
        return run(graph_->read(toggleLikeTrackProvider)(track(trackId)));
    }

    QStringList liked_;
    // Built before SetUp has routed anything, which works because nothing is read from the
    // container until a test body runs.
    std::unique_ptr<graph::ProviderContainer> graph_ = makeGraph();
};

TEST_F(PlaylistLikesTest, TheLikedPlaylistIsTheFirstWithTheExactName)
{
    struct Case {
        const char *name;
        QList<QPair<QString, QString>> playlists;
        std::optional<QString> expected;
    };
    // With two exact matches, L1 and L2, the earlier L1 wins. A name that differs by case or
    // accent is passed over, so the last case skips X and finds L.
    const std::vector<Case> cases = {
        {"none", {{"A", "Mix"}}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"two", {{"A", "Mix"}, {"L1", likedPlaylistName}, {"L2", likedPlaylistName}}, "L1"},
        {"case differs", {{"X", "titres likés"}, {"Y", "TITRES LIKÉS"}}, std::nullopt},
        {"accent differs", {{"X", "Titres likes"}, {"L", likedPlaylistName}}, "L"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        servePlaylists(c.playlists);
        // A fresh container for each case, so that no id looked up in the previous list can be
        // read again.
        const auto graph = makeGraph();
        EXPECT_EQ(run(graph->readFuture(likedPlaylistIdProvider)), c.expected);
    }
}

TEST_F(PlaylistLikesTest, WithoutALikedPlaylistNothingIsLikedAndToggleDoesNothing)
{
    servePlaylists({{"A", "titres likés"}});
    EXPECT_FALSE(isLiked("t1"));
    // Drops whatever isLiked requested, so the last check covers the toggle alone.
    server_.clearRequests();
    EXPECT_EQ(toggle("t1"), std::nullopt);
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(PlaylistLikesTest, ToggleAddsThenRemoves)
{
    EXPECT_FALSE(isLiked("t1"));

    EXPECT_EQ(toggle("t1"), true);
    EXPECT_EQ(liked_, QStringList{"t1"});
    // The false read before the toggle must not linger: the same provider has to answer anew.
    EXPECT_TRUE(isLiked("t1"));
    EXPECT_EQ(idsOf(run(graph_->readFuture(playlistDetailProvider("L")))->tracks),
              QStringList{"t1"});

    serveRemoval("t1");
    EXPECT_EQ(toggle("t1"), false);
    EXPECT_TRUE(liked_.isEmpty());
    EXPECT_FALSE(isLiked("t1"));
    EXPECT_TRUE(localTrackIds("L").isEmpty());
}

TEST_F(PlaylistLikesTest, ASecondToggleWhileTheFirstRunsIsIgnored)
{
    const ToggleLikeTrack toggleLike = graph_->read(toggleLikeTrackProvider);
    auto first = toggleLike(track("t1"));
    auto second = toggleLike(track("t1"));

    // nullopt is distinct from true (now liked) and false (now unliked). Together with the single
    // POST below it shows that the second call was dropped, not queued.
    EXPECT_EQ(run(std::move(second)), std::nullopt);
    EXPECT_EQ(run(std::move(first)), true);
    EXPECT_EQ(server_.count("POST", "/api/playlists/L/tracks"), 1);
    EXPECT_EQ(liked_, QStringList{"t1"});
    // Once done, the track can be switched again.
    serveRemoval("t1");
    EXPECT_EQ(toggle("t1"), false);
}

TEST_F(PlaylistLikesTest, ToggleWithoutNetworkFailsAndKeepsTheState)
{
    // One liked and one unliked track, so the offline toggles cover both a removal (t1) and an
    // addition (t2).
    liked_ = {"t1"};
    EXPECT_TRUE(isLiked("t1"));
    EXPECT_FALSE(isLiked("t2"));
    goOffline();

    EXPECT_THROW(toggle("t1"), TransportError);
    EXPECT_THROW(toggle("t2"), TransportError);
    EXPECT_TRUE(isLiked("t1"));
    EXPECT_FALSE(isLiked("t2"));
    EXPECT_EQ(localTrackIds("L"), QStringList{"t1"});
}

} // namespace
} // namespace orvo::testing
