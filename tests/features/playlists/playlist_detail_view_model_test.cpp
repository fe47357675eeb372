/*
 * Drives a playlist detail view model against a real repository, a database file and a scripted
 * HTTP server. A test scripts the backend's answers, opens the page, then removes or moves rows by
 * their shown index. The outcome is read from up to three places: the rows shown, the track_ids of
 * the reorder requests, and the ids stored in the database. Changes show at once while their
 * requests are still running, so later states are awaited with qWaitFor, which keeps the event
 * loop turning. A route set in a test takes the place of the SetUp route for the same method and
 * path.
 */
#include "playlist_fixture.h"

#include "core/router/app_router.h"
#include "core/router/app_router_provider.h"
#include "core/router/app_routes.h"
#include "features/playlists/playlists_providers.h"
#include "features/playlists/presentation/playlist_detail_view_model.h"

#include <QTest>

#include <functional>
#include <optional>

namespace orvo::testing {
namespace {

// The page of playlist "P", whose backend list is a, h, b, c.
class PlaylistDetailViewModelTest : public PlaylistFixture {
protected:
    void SetUp() override
    {
        storePlaylist("P", "Mix");
        // records_ has to be filled before the GET route below, whose response is built from it.
        for (const char *id : {"a", "h", "b", "c"})
            records_.append(trackRecord(QString::fromLatin1(id)));
        server_.route("GET", "/api/playlists/P/tracks", ScriptedResponse::json(200, records_));
        server_.route("PUT", "/api/playlists/P/tracks/reorder",
                      ScriptedResponse::json(200, QJsonObject{}));
    }

    std::unique_ptr<PlaylistDetailViewModel> openPage()
    {
        // The container outlives a page when a test opens several, so the playlist is read again
        // here instead of being reused from the page before.
        graph_.invalidate(playlistDetailProvider("P"));
        auto vm = std::make_unique<PlaylistDetailViewModel>(graph_);
        vm->setPlaylistId("P");
        // An EXPECT rather than an ASSERT, because ASSERT macros return without a value and this
        // function has to return the page.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return vm->pageState().status == PageState::Ready; }, 10000));
        return vm;
    }
    static QStringList shown(const PlaylistDetailViewModel &vm)
    {
        return idsOf(vm.tracks()->tracks());
    }
    // Gives an empty list while no reorder has been sent, which is what the waits on isEmpty()
    // rely on. It is the first order since the requests were last cleared, not the latest.
    QStringList sentOrder() { return sentOrders().value(0); }
    QList<QStringList> sentOrders()
    {
        QList<QStringList> orders;
        for (const RecordedRequest &request : server_.requests())
            if (request.method == "PUT" && request.path.endsWith("/reorder")) {
                QStringList ids;
                for (const QJsonValue &id : request.json().toObject().value("track_ids").toArray())
                    ids.append(id.toString());
                orders.append(ids);
            }
        return orders;
    }

    QJsonArray records_;
    // Built from repository_, which the base class has already constructed. It is also destroyed
    // before the fixture's destructor stops the server.
    graph::ProviderContainer graph_{std::vector<graph::Override>{
        graph::overrideWithValue(playlistRepositoryProvider, repository_),
        graph::overrideWithValue(appRouterProvider,
                                 std::make_shared<AppRouter>(appRoutes(), "/playlist/P", true))}};
};

TEST_F(PlaylistDetailViewModelTest, AMoveBesideAHiddenRowMovesTheRightTrack)
{
    // h is swiped away; its removal has not reached the backend yet.
    server_.route("DELETE", "/api/playlists/P/tracks/h", ScriptedResponse::never());
    // Positions count shown rows only, while the order sent must still place h. Moving a (0 to 1)
    // puts it right behind b, giving h, b, a, c; moving c (2 to 0) puts it right before a, giving
    // c, a, h, b.
    const struct {
        const char *name;
        int from, to;
        QStringList shownAfter, sent;
    } cases[] = {
        {"first row below the second", 0, 1, {"b", "a", "c"}, {"h", "b", "a", "c"}},
        {"last row to the top", 2, 0, {"c", "a", "b"}, {"c", "a", "h", "b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // sentOrder() reads the first recorded reorder, so without this the second case would be
        // checked against the order sent by the first.
        server_.clearRequests();
        const auto vm = openPage();
        vm->removeTrack(1);
        ASSERT_EQ(shown(*vm), (QStringList{"a", "b", "c"}));

        vm->moveTrack(c.from, c.to);
        EXPECT_EQ(shown(*vm), c.shownAfter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sentOrder().isEmpty(); }, 10000));
        EXPECT_EQ(sentOrder(), c.sent);
        // The stored order keeps h as well, since its removal is still unanswered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return localTrackIds("P") == c.sent; }, 10000));
        // Still hidden, and still counted until the removal is through.
        EXPECT_EQ(vm->trackCount(), 4);
    }
}

TEST_F(PlaylistDetailViewModelTest, AMoveWithoutHiddenRowsCountsTheDroppedPlace)
{
    const auto vm = openPage();
    // The target is the index after the row has been taken out: without a the list is h, b, c, and
    // index 2 lies between b and c.
    vm->moveTrack(0, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentOrder().isEmpty(); }, 10000));
    EXPECT_EQ(sentOrder(), (QStringList{"h", "b", "a", "c"}));
    // Finished here rather than in the next test, over a removed database.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return localTrackIds("P") == QStringList{"h", "b", "a", "c"}; }, 10000));
}

TEST_F(PlaylistDetailViewModelTest, QuickSuccessiveMovesReachTheBackendInTheirOrder)
{
    // Each reorder is held until releaseHeld(), so the test decides when a round trip ends.
    server_.route("PUT", "/api/playlists/P/tracks/reorder",
                  ScriptedResponse::json(200, QJsonObject{}).heldBack());
    // The backend lists the order it was sent last, as the refresh after
    // each move reads it.
    server_.route("GET", "/api/playlists/P/tracks", [this](const RecordedRequest &) {
        const QList<QStringList> orders = sentOrders();
        if (orders.isEmpty())
            return ScriptedResponse::json(200, records_);
        QJsonArray records;
        for (const QString &id : orders.last())
            records.append(trackRecord(id));
        return ScriptedResponse::json(200, records);
    });
    const auto vm = openPage();

    // Alt+Down twice on a, within one round trip.
    vm->moveTrack(0, 1);
    // The second move starts from the order the first one left on screen: a, h, b, c becomes h, a,
    // b, c, and then index 1 is a again.
    vm->moveTrack(1, 2);
    EXPECT_EQ(shown(*vm), (QStringList{"h", "b", "a", "c"}));
    // Two moves were made but one request is held: the second reorder waits for the first to be
    // answered, which keeps them in order at the backend.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.heldCount() == 1; }, 10000));
    server_.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.heldCount() == 1; }, 10000));
    // The list read after the first move may predate the second: the page
    // keeps its own order while the second is on its way.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server_.count("GET", "/api/playlists/P/tracks") == 2; }, 10000));
    // The request count rises when the list is asked for, not when the page has taken it in. The
    // pause lets the event loop deliver the answer, so that a jump back would show.
    QTest::qWait(50);
    EXPECT_EQ(shown(*vm), (QStringList{"h", "b", "a", "c"}));
    server_.releaseHeld();

    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return localTrackIds("P") == QStringList{"h", "b", "a", "c"}; }, 10000));
    // Both orders are sent in full, one for each move, and not merged into the last one.
    EXPECT_EQ(sentOrders(), (QList<QStringList>{{"h", "a", "b", "c"}, {"h", "b", "a", "c"}}));
    // The page does not jump back once the refreshes are read.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server_.count("GET", "/api/playlists/P/tracks") == 3; }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(shown(*vm), (QStringList{"h", "b", "a", "c"}));
}

TEST_F(PlaylistDetailViewModelTest, AMoveTheBackendRefusesGivesBackTheStoredOrder)
{
    server_.route("PUT", "/api/playlists/P/tracks/reorder",
                  ScriptedResponse::json(500, QJsonObject{}));
    const auto vm = openPage();
    // The new order shows before the backend has answered; the 500 then has to undo it, on the
    // page as well as in the database.
    vm->moveTrack(0, 2);
    EXPECT_EQ(shown(*vm), (QStringList{"h", "b", "a", "c"}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown(*vm) == QStringList{"a", "h", "b", "c"}; }, 10000));
    EXPECT_EQ(localTrackIds("P"), (QStringList{"a", "h", "b", "c"}));
}

TEST_F(PlaylistDetailViewModelTest, AMoveRightAfterAFinishedSwipeMovesTheRightTrack)
{
    server_.route("DELETE", "/api/playlists/P/tracks/h",
                  ScriptedResponse::json(200, QJsonObject{}));
    const auto vm = openPage();
    // The refresh after the removal stays on its way: the page's copy still
    // holds h while the stored list no longer does.
    QJsonArray rest;
    for (const char *id : {"a", "b", "c"})
        rest.append(trackRecord(QString::fromLatin1(id)));
    // Set only after the page is open, because openPage() would otherwise wait on a held list.
    // From here on list reads hang until they are released.
    server_.route("GET", "/api/playlists/P/tracks", ScriptedResponse::json(200, rest).heldBack());
    vm->removeTrack(1);
    // The held request is the refresh, which tells the test that the removal itself has gone
    // through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.heldCount() == 1; }, 10000));
    ASSERT_EQ(localTrackIds("P"), (QStringList{"a", "b", "c"}));

    vm->moveTrack(0, 1);
    EXPECT_EQ(shown(*vm), (QStringList{"b", "a", "c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentOrder().isEmpty(); }, 10000));
    // h must be missing here: an order worked out from the page's outdated copy would send the
    // removed track back to the backend.
    EXPECT_EQ(sentOrder(), (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return localTrackIds("P") == QStringList{"b", "a", "c"};
        },
        10000));
    // Answers the held list reads, which would otherwise stay open until the fixture stops the
    // server.
    server_.releaseHeld();
}

TEST_F(PlaylistDetailViewModelTest, LeavingThePageBeforeAChangeFinishesStillRefreshesThePlaylist)
{
    // The backend's list once the change is through.
    QJsonArray changed;
    // Used for both cases, although a move removes nothing. The list only has to differ from
    // records_, so that seeing it proves a new read took place.
    for (const char *id : {"a", "b", "c"})
        changed.append(trackRecord(QString::fromLatin1(id)));
    const struct {
        const char *name;
        std::function<void(PlaylistDetailViewModel &)> change;
    } cases[] = {
        {"swipe", [](PlaylistDetailViewModel &vm) { vm.removeTrack(1); }},
        {"move", [](PlaylistDetailViewModel &vm) { vm.moveTrack(3, 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the full list back, since the case before left the GET route answering with the
        // changed one.
        server_.route("GET", "/api/playlists/P/tracks", ScriptedResponse::json(200, records_));
        server_.route("DELETE", "/api/playlists/P/tracks/h",
                      ScriptedResponse::json(200, QJsonObject{}).heldBack());
        server_.route("PUT", "/api/playlists/P/tracks/reorder",
                      ScriptedResponse::json(200, QJsonObject{}).heldBack());
        auto vm = openPage();
        // Watched elsewhere, as the like button watches the liked playlist.
        std::optional<Playlist> seen;
        // Keeps a listener on the provider after the page is gone; the refreshed playlist can only
        // be observed through it.
        const auto watching = graph_.listen(
            playlistDetailProvider("P"),
            [&](const graph::AsyncValue<std::optional<Playlist>> &value) {
                if (value.hasValue())
                    seen = *value.value();
            },
            true);
        c.change(*vm);
        // The change must have reached the server before the page is destroyed, or the test would
        // cover a change that was never sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_.heldCount() == 1; }, 10000));
        vm.reset();
        // Swapped in before the release, so that the read following the answered change finds the
        // new list.
        server_.route("GET", "/api/playlists/P/tracks", ScriptedResponse::json(200, changed));
        server_.releaseHeld();

        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return seen && idsOf(seen->tracks) == QStringList{"a", "b", "c"};
            },
            10000));
    }
}

TEST_F(PlaylistDetailViewModelTest, ARefusedRemovalBringsTheRowBack)
{
    server_.route("DELETE", "/api/playlists/P/tracks/b",
                  ScriptedResponse::json(404, QJsonObject{{"error", "not found"}}));
    const auto vm = openPage();

    vm->removeTrack(2);
    EXPECT_EQ(shown(*vm), (QStringList{"a", "h", "c"}));

    // Waits on the size alone, so the check after it can tell a row restored at its old index 2
    // from one appended at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*vm).size() == 4; }, 10000));
    EXPECT_EQ(shown(*vm), (QStringList{"a", "h", "b", "c"}));
    EXPECT_EQ(localTrackIds("P"), (QStringList{"a", "h", "b", "c"}));
}

TEST_F(PlaylistDetailViewModelTest, ARemovedTrackStaysHiddenAfterTheRefresh)
{
    server_.route("DELETE", "/api/playlists/P/tracks/b",
                  ScriptedResponse::json(200, QJsonObject{}));
    const auto vm = openPage();

    vm->removeTrack(2);
    // The first read belongs to opening the page, the second to the refresh after the removal.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server_.count("GET", "/api/playlists/P/tracks") >= 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->pageState().status == PageState::Ready; }, 10000));
    // The backend still lists it: the page keeps it hidden while it is open.
    EXPECT_EQ(shown(*vm), (QStringList{"a", "h", "c"}));
}

TEST_F(PlaylistDetailViewModelTest, TheLikedPlaylistAndAMissingOne)
{
    // The row is stored under a plain id, with the liked name as its mark. Its empty track list
    // must still lead to Ready, not to NotFound.
    storePlaylist("L", likedPlaylistName);
    server_.route("GET", "/api/playlists/L/tracks", ScriptedResponse::json(200, QJsonArray{}));
    PlaylistDetailViewModel liked(graph_);
    liked.setPlaylistId("L");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return liked.pageState().status == PageState::Ready; }, 10000));
    EXPECT_TRUE(liked.isLikedPlaylist());

    PlaylistDetailViewModel missing(graph_);
    // Neither a stored row nor a route exists for this id.
    missing.setPlaylistId("nowhere");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return missing.pageState().status == PageState::NotFound; }, 10000));
}

TEST_F(PlaylistDetailViewModelTest, EditingRefusesABlankNameAndSendsTheRest)
{
    server_.route("PUT", "/api/playlists/P", ScriptedResponse::json(200, QJsonObject{}));
    const auto vm = openPage();
    // A name of spaces only is refused by the return value, without a request. The accepted name
    // below goes out trimmed.
    EXPECT_FALSE(vm->save("   ", true));
    EXPECT_EQ(server_.count("PUT", "/api/playlists/P"), 0);

    EXPECT_TRUE(vm->save("  Road trip ", true));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server_.count("PUT", "/api/playlists/P") == 1; }, 10000));
    // The path is compared in full, which leaves out the reorder address below it.
    for (const RecordedRequest &request : server_.requests())
        if (request.method == "PUT" && request.path == "/api/playlists/P") {
            EXPECT_EQ(request.json().toObject().value("name"), "Road trip");
            EXPECT_EQ(request.json().toObject().value("is_public"), true);
        }
}

TEST(PlaylistShareLink, OneSlashBetweenOriginAndPath)
{
    // An origin with or without its trailing slash must give the same link, with no double slash
    // before the fragment.
    for (const char *origin : {"https://orvo.example", "https://orvo.example/"})
        EXPECT_EQ(PlaylistDetailViewModel::shareLinkFor(origin, "42"),
                  "https://orvo.example/#/playlist/42");
}

} // namespace
} // namespace orvo::testing
