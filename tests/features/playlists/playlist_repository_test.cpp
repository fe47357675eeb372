/*
 * Runs the playlist repository against a scripted server and a local database, and checks after
 * each call what was returned, what was sent and what the local rows hold. Reads prefer the
 * backend and fall back to the local copy with one log line when the answer is missing or
 * unreadable. Changes reach the local copy only once the backend has accepted them, except a
 * reorder, which is kept locally even offline. The tests fill the database with the store helpers
 * first, then script routes or go offline, and only then call the repository.
 */
#include "playlist_fixture.h"

#include "core/network/transport_error.h"
#include "support/log_capture.h"

#include <QJsonDocument>
#include <QTest>

namespace orvo::testing {
namespace {

using PlaylistRepositoryTest = PlaylistFixture;

const QString kList = QStringLiteral("/api/playlists");

// A complete playlist record as the list endpoint answers it. The fixed cover and update time let
// the tests tell backend values from the ones stored beforehand.
QJsonObject record(const char *id, const char *name, int trackCount = 0)
{
    return {{"id", id},
            {"name", name},
            {"description", QJsonValue::Null},
            {"is_public", false},
            {"cover_url", "https://img/new.jpg"},
            {"created_at", "2024-01-01T00:00:00Z"},
            {"updated_at", "2024-01-02T00:00:00Z"},
            {"track_count", trackCount}};
}

// A is in both copies, B only in the backend's and C only in the local one, so a single fetch has
// to update, insert and delete.
TEST_F(PlaylistRepositoryTest, BackendListReplacesTheLocalCopy)
{
    storeTrack("t1");
    storeTrack("t2");
    storePlaylist("A", "Old name");
    storePlaylist("C", "Gone");
    storeEntries("A", {"t1"});
    storeEntries("C", {"t1", "t2"});
    server_.route(
        "GET", kList,
        ScriptedResponse::json(200, QJsonArray{record("B", "Bee", 4), record("A", "Ay", 1)}));

    const QList<Playlist> playlists = run(repository_->getPlaylists());

    EXPECT_EQ(idsOf(playlists), (QStringList{"B", "A"}));
    // B has no local entries, so the 4 can only come from the record's track_count.
    EXPECT_EQ(playlists[0].trackCount, 4);
    EXPECT_EQ(playlists[0].coverUrl, "https://img/new.jpg");
    EXPECT_TRUE(playlists[0].tracks.isEmpty());
    QStringList local = localPlaylistIds();
    // Sorted because only the set of remaining rows matters here, not the order in which they are
    // listed.
    local.sort();
    EXPECT_EQ(local, (QStringList{"A", "B"}));
    const auto a = run(dao().getPlaylistById("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Ay");
    EXPECT_EQ(a->updatedAt, QDateTime::fromString("2024-01-02T00:00:00Z", Qt::ISODate));
    EXPECT_EQ(a->coverUrl, std::nullopt) << "the cover is not stored locally";
    // The list answer carries no tracks, so replacing the row of A must keep the entries it
    // already had.
    EXPECT_EQ(localTrackIds("A"), QStringList{"t1"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM playlist_tracks WHERE playlist_id = 'C'"), 0);
}

TEST_F(PlaylistRepositoryTest, WithoutNetworkTheLocalCopyIsListed)
{
    storeTrack("t1");
    storePlaylist("older", "Older", 1000);
    storePlaylist("newer", "Newer", 2000);
    // One entry names a track the cache does not hold: it still counts.
    storeEntries("newer", {"t1", "missing"});
    // Sets the time once more after the entries are stored, so the expected order rests on 2000
    // against 1000 whatever storing entries does to the row.
    run(dao().updatePlaylist("newer", [] {
        PlaylistsCompanion c;
        c.updatedAt = QDateTime::fromSecsSinceEpoch(2000);
        return c;
    }()));
    goOffline();
    LogCapture log;

    const QList<Playlist> playlists = run(repository_->getPlaylists());

    EXPECT_EQ(idsOf(playlists), (QStringList{"newer", "older"}));
    EXPECT_EQ(playlists[0].trackCount, 2);
    EXPECT_EQ(playlists[1].trackCount, 0);
    EXPECT_TRUE(playlists[0].tracks.isEmpty());
    EXPECT_EQ(
        log.linesStartingWith("Network fetch failed for playlists, using local cache: ").size(), 1);
    EXPECT_EQ(localPlaylistIds(), (QStringList{"newer", "older"})) << "nothing deleted";
}

TEST_F(PlaylistRepositoryTest, AnUnreadableAnswerFallsBackToTheLocalCopy)
{
    storePlaylist("mine", "Mine");
    // Four ways to be unreadable despite status 200: an element that is no object, a date that
    // does not parse, an object in place of the array, and a number as cover address.
    for (const char *answer : {R"([1])", R"([{"id": "x", "created_at": "soon"}])", R"({"id": "x"})",
                               R"([{"id": "x", "cover_url": 3}])"}) {
        SCOPED_TRACE(answer);
        server_.route("GET", kList, ScriptedResponse::text(200, answer, "application/json"));
        LogCapture log;

        EXPECT_EQ(idsOf(run(repository_->getPlaylists())), QStringList{"mine"});
        EXPECT_EQ(log.linesStartingWith("Network fetch failed for playlists").size(), 1);
        // The refresh deletes rows the backend does not name, so a bad answer must be rejected
        // before any row is touched; otherwise "mine" would be gone.
        EXPECT_EQ(localPlaylistIds(), QStringList{"mine"});
    }
}

TEST_F(PlaylistRepositoryTest, OpeningAPlaylistStoresTheBackendOrder)
{
    storePlaylist("p", "Mix", 1000);
    // The later time puts this playlist ahead of "p" at first, so "p" can only come first in the
    // end if opening it renews its own time.
    storePlaylist("other", "Other", 5000);
    storeTrack("t1", "al1");
    // "stale" is not in the backend's answer and has to disappear from the stored entries.
    storeEntries("p", {"t1", "stale"});
    // t2 is named twice: its first place counts.
    server_.route("GET", "/api/playlists/p/tracks",
                  ScriptedResponse::json(200, QJsonArray{trackRecord("t2"), trackRecord("t1"),
                                                         trackRecord("t2"), trackRecord("t3")}));

    const auto playlist = run(repository_->getPlaylist("p"));

    ASSERT_TRUE(playlist);
    EXPECT_EQ(idsOf(playlist->tracks), (QStringList{"t2", "t1", "t3"}));
    EXPECT_EQ(playlist->trackCount, 3);
    EXPECT_EQ(localTrackIds("p"), (QStringList{"t2", "t1", "t3"}));
    // Three entries take positions 0, 1 and 2. The dropped repeat of t2 must leave no gap, or the
    // highest position would be 3.
    EXPECT_EQ(scalar("SELECT MAX(position) FROM playlist_tracks WHERE playlist_id = 'p'"), 2);
    EXPECT_EQ(localPlaylistIds().first(), "p") << "moved to the top of the offline list";
    // The record's six keys leave what a catalogue read stored alone.
    const auto t1 = run(cache().getTrack("t1"));
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1->albumId, "al1");
    EXPECT_EQ(t1->albumTitle, "Album al1");
    EXPECT_EQ(t1->artistId, "ar-t1");
    EXPECT_EQ(t1->artistName, "Artist");
    EXPECT_EQ(t1->durationMs, 1000);
}

TEST_F(PlaylistRepositoryTest, TwoOpeningsAtOnceBothStoreTheBackendOrder)
{
    // The page opened again while its first load still runs.
    storePlaylist("p", "Mix");
    server_.route("GET", "/api/playlists/p/tracks",
                  ScriptedResponse::json(200, QJsonArray{trackRecord("t1"), trackRecord("t2")}));
    const LogCapture log;

    // Both loads are started before either is awaited, so their writes to the same entries can
    // overlap.
    auto first = repository_->getPlaylist("p");
    auto second = repository_->getPlaylist("p");

    for (auto *opening : {&first, &second}) {
        const auto playlist = run(std::move(*opening));
        ASSERT_TRUE(playlist);
        EXPECT_EQ(idsOf(playlist->tracks), (QStringList{"t1", "t2"}));
    }
    EXPECT_EQ(localTrackIds("p"), (QStringList{"t1", "t2"}));
    // The tracks alone would not reveal a load that ran into trouble and recovered, so the log has
    // to be empty as well.
    EXPECT_EQ(log.linesIn("orvo.playlists"), QStringList{});
}

TEST_F(PlaylistRepositoryTest, OfflineAPlaylistShowsTheCachedTracks)
{
    storePlaylist("p", "Mix");
    storeTrack("t1");
    storeTrack("t3");
    storeEntries("p", {"t1", "missing", "t3"});
    goOffline();
    LogCapture log;

    const auto playlist = run(repository_->getPlaylist("p"));

    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->name, "Mix");
    EXPECT_EQ(idsOf(playlist->tracks), (QStringList{"t1", "t3"}));
    // Counts the tracks that can be shown: of three entries "missing" is not cached, which leaves
    // 2. The offline list, by contrast, counts such entries too.
    EXPECT_EQ(playlist->trackCount, 2);
    EXPECT_EQ(log.linesStartingWith("Network fetch failed for playlist tracks, using local cache: ")
                  .size(),
              1);
}

// The track answer holds no name or dates of the playlist, so without a local row there is nothing
// to build it from, online or offline.
TEST_F(PlaylistRepositoryTest, APlaylistWithoutALocalRowIsNotFound)
{
    server_.route("GET", "/api/playlists/new/tracks",
                  ScriptedResponse::json(200, QJsonArray{trackRecord("t1")}));
    EXPECT_EQ(run(repository_->getPlaylist("new")), std::nullopt);
    goOffline();
    EXPECT_EQ(run(repository_->getPlaylist("new")), std::nullopt);
}

TEST_F(PlaylistRepositoryTest, CreatingSendsTheFieldsAndStoresTheRow)
{
    // The id comes as a number and has to be read as the text "17".
    server_.route("POST", kList, ScriptedResponse::json(201, QJsonObject{{"id", 17}}));

    const Playlist created = run(repository_->createPlaylist("Road", std::nullopt, true));

    EXPECT_EQ(created.id, "17");
    EXPECT_EQ(created.name, "Road");
    EXPECT_TRUE(created.isPublic);
    EXPECT_EQ(created.trackCount, 0);
    // The answer holds nothing but the id, so the times are set on this side, and both must be the
    // same instant.
    EXPECT_EQ(created.createdAt, created.updatedAt);
    // Compared as raw text, which also fixes the order of the keys and the explicit null for an
    // absent description.
    EXPECT_EQ(server_.requests().last().body,
              R"({"name":"Road","description":null,"is_public":true})");
    const auto row = run(dao().getPlaylistById("17"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isPublic);
}

TEST_F(PlaylistRepositoryTest, CreatingWithoutNetworkStoresNothing)
{
    goOffline();
    EXPECT_THROW(run(repository_->createPlaylist("Road", "d", false)), TransportError);
    EXPECT_TRUE(localPlaylistIds().isEmpty());
}

TEST_F(PlaylistRepositoryTest, CreatingFailsWhenTheAnswerNamesNoId)
{
    // Status 201 is not enough: without an id there is no key under which a row could be stored.
    server_.route("POST", kList, ScriptedResponse::json(201, QJsonObject{{"name", "Road"}}));
    EXPECT_THROW(run(repository_->createPlaylist("Road", std::nullopt, false)), std::runtime_error);
    EXPECT_TRUE(localPlaylistIds().isEmpty());
}

// Each change, once accepted, reaches the local copy.
TEST_F(PlaylistRepositoryTest, AcceptedChangesFollowTheBackend)
{
    storePlaylist("p", "Mix");
    storeTrack("t1", "al1");
    storeEntries("p", {"t1"});
    server_.route("POST", "/api/playlists/p/tracks", ScriptedResponse::json(201, QJsonObject{}));
    // An accepted change may come back with an empty body, here and in the 204 below, so success
    // must not depend on parsing JSON.
    server_.route("POST", "/api/playlists/p/tracks/batch", ScriptedResponse::text(201, ""));
    server_.route("DELETE", "/api/playlists/p/tracks/t2", ScriptedResponse::text(204, ""));
    server_.route("PUT", "/api/playlists/p", ScriptedResponse::json(200, QJsonObject{}));
    server_.route("DELETE", "/api/playlists/p", ScriptedResponse::json(200, QJsonObject{}));

    // Carries less than the cached row, which was stored with album al1. It is added to another
    // playlist further down to show that the gaps do not overwrite the cache.
    Track known = track("t1");
    run(repository_->addTracksToPlaylist("p", {}));
    EXPECT_TRUE(server_.requests().isEmpty()) << "an empty batch sends nothing";

    run(repository_->addTrackToPlaylist("p", track("t2")));
    EXPECT_EQ(server_.requests().last().body,
              R"({"track_id":"t2","isrc":null,"title":"Title t2","artist":"Artist",)"
              R"("cover_url":null,"duration_ms":1000})");
    EXPECT_EQ(localTrackIds("p"), (QStringList{"t1", "t2"}));

    run(repository_->addTracksToPlaylist("p", {track("t4"), track("t3")}));
    // A batch is sent as a bare array of records, and both the request and the local copy keep the
    // given order, t4 before t3.
    EXPECT_EQ(server_.requests().last().json(), (QJsonArray{trackRecord("t4"), trackRecord("t3")}));
    EXPECT_EQ(localTrackIds("p"), (QStringList{"t1", "t2", "t4", "t3"}));

    run(repository_->removeTrackFromPlaylist("p", "t2"));
    EXPECT_EQ(localTrackIds("p"), (QStringList{"t1", "t4", "t3"}));
    // Taking t2 out of four entries closes the gap: the remaining three sit at 0, 1 and 2, not at
    // 0, 2 and 3.
    EXPECT_EQ(scalar("SELECT MAX(position) FROM playlist_tracks WHERE playlist_id = 'p'"), 2);

    run(repository_->updatePlaylist("p", "Renamed", "About", true));
    EXPECT_EQ(server_.requests().last().json().toObject(),
              (QJsonObject{{"name", "Renamed"}, {"description", "About"}, {"is_public", true}}));
    const auto row = run(dao().getPlaylistById("p"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Renamed");
    EXPECT_EQ(row->description, "About");

    // A track added from a playlist (no album) keeps the album the cache knew.
    server_.route("POST", "/api/playlists/q/tracks", ScriptedResponse::json(201, QJsonObject{}));
    storePlaylist("q", "Other");
    run(repository_->addTrackToPlaylist("q", known));
    const auto kept = run(cache().getTrack("t1"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->albumId, "al1");
    EXPECT_EQ(kept->artistId, "ar-t1");

    run(repository_->deletePlaylist("p"));
    EXPECT_EQ(localPlaylistIds(), QStringList{"q"});
    // Deleting the playlist must take its entries along, or they would stay behind without a row
    // they belong to.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM playlist_tracks WHERE playlist_id = 'p'"), 0);
}

// A refused change fails with the client's error and changes nothing here.
TEST_F(PlaylistRepositoryTest, RefusedChangesLeaveTheLocalCopyAlone)
{
    // No route is set for any of the changes below, and the server answers each of them with 404.
    storePlaylist("p", "Mix");
    storeTrack("t1");
    storeEntries("p", {"t1"});
    struct Case {
        const char *name;
        // A function rather than a task, because a QCoro task starts running as soon as it is
        // made. This way each change begins inside its own try block.
        std::function<QCoro::Task<>()> change;
    };
    const std::vector<Case> cases = {
        {"update", [&] { return repository_->updatePlaylist("p", "New", std::nullopt, true); }},
        {"delete", [&] { return repository_->deletePlaylist("p"); }},
        {"add", [&] { return repository_->addTrackToPlaylist("p", track("t2")); }},
        {"batch", [&] { return repository_->addTracksToPlaylist("p", {track("t2")}); }},
        {"remove", [&] { return repository_->removeTrackFromPlaylist("p", "t1"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            run(c.change());
            ADD_FAILURE() << "the change did not fail";
        } catch (const TransportError &error) {
            EXPECT_EQ(error.statusCode(), 404);
        }
        EXPECT_EQ(localPlaylistIds(), QStringList{"p"});
        EXPECT_EQ(run(dao().getPlaylistById("p"))->name, "Mix");
        EXPECT_EQ(localTrackIds("p"), QStringList{"t1"});
        // An addition must not cache the track before the backend has accepted it.
        EXPECT_FALSE(run(cache().getTrack("t2")));
    }
}

TEST_F(PlaylistRepositoryTest, ReorderSendsTheNewOrderAndMovesLocally)
{
    storePlaylist("p", "Mix");
    for (const char *id : {"a", "b", "c", "d"})
        storeTrack(id);
    storeEntries("p", {"a", "b", "c", "d"});
    server_.route("PUT", "/api/playlists/p/tracks/reorder",
                  ScriptedResponse::json(200, QJsonArray{}));

    // Moving down lands behind the target: a is taken out and put at the old index of c, 2, which
    // turns a, b, c, d into b, c, a, d.
    run(repository_->reorderTrack("p", "a", "c"));

    EXPECT_EQ(server_.requests().last().json().toObject(),
              (QJsonObject{{"track_ids", QJsonArray{"b", "c", "a", "d"}}}));
    EXPECT_EQ(localTrackIds("p"), (QStringList{"b", "c", "a", "d"}));

    server_.clearRequests();
    // An unknown track, an unknown target and a move onto itself change no order, so they neither
    // send anything nor fail.
    for (auto [moved, target] : {std::pair{"x", "a"}, {"a", "x"}, {"a", "a"}})
        run(repository_->reorderTrack("p", moved, target));
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_EQ(localTrackIds("p"), (QStringList{"b", "c", "a", "d"}));
}

TEST_F(PlaylistRepositoryTest, ReorderWithoutNetworkIsKeptLocally)
{
    storePlaylist("p", "Mix");
    for (const char *id : {"a", "b", "c"})
        storeTrack(id);
    storeEntries("p", {"a", "b", "c"});
    goOffline();
    LogCapture log;

    // Moving up lands in front of the target: c goes to index 0, which gives c, a, b. Unlike the
    // other changes, this one must not throw offline.
    run(repository_->reorderTrack("p", "c", "a"));

    EXPECT_EQ(localTrackIds("p"), (QStringList{"c", "a", "b"}));
    const QStringList lines = log.linesStartingWith("Failed to sync reorder to backend: ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("kept only locally")) << lines[0].toStdString();
}

TEST_F(PlaylistRepositoryTest, MovesOfOnePlaylistRunOneAfterAnother)
{
    storePlaylist("p", "Mix");
    for (const char *id : {"a", "b", "c", "d"})
        storeTrack(id);
    storeEntries("p", {"a", "b", "c", "d"});
    // A held-back answer leaves the request open until releaseHeld, which gives the test time to
    // look while the first move is unfinished.
    server_.route("PUT", "/api/playlists/p/tracks/reorder",
                  ScriptedResponse::json(200, QJsonArray{}).heldBack());

    // Alt+Down twice on a: b, a, c, d and then b, c, a, d.
    auto first = repository_->reorderTrack("p", "a", "b");
    auto second = repository_->reorderTrack("p", "a", "c");
    ASSERT_TRUE(waitUntil([&] { return server_.heldCount() == 1; }));
    // The second waits for the first instead of reading the old order.
    QTest::qWait(100);
    // This count is what proves the waiting. Moving a to c in the old order would give b, c, a, d
    // as well, so the orders sent could not tell the difference.
    EXPECT_EQ(server_.count("PUT", "/api/playlists/p/tracks/reorder"), 1);
    server_.releaseHeld();
    // Only after the first answer may the second request arrive, and it is held back in its turn.
    ASSERT_TRUE(waitUntil([&] { return server_.heldCount() == 1; }));
    server_.releaseHeld();
    run(std::move(first));
    run(std::move(second));

    QList<QJsonArray> sent;
    for (const RecordedRequest &request : server_.requests())
        sent.append(request.json().toObject().value("track_ids").toArray());
    EXPECT_EQ(sent, (QList<QJsonArray>{{"b", "a", "c", "d"}, {"b", "c", "a", "d"}}));
    EXPECT_EQ(localTrackIds("p"), (QStringList{"b", "c", "a", "d"}));
}

// While the backend takes the new order, the local copy changes under the
// move: the track still lands after the one it follows in that order.
TEST_F(PlaylistRepositoryTest, AMoveLandsRightWhenTheLocalCopyChangedMeanwhile)
{
    // In both cases d moves onto a, so the order sent is d, a, b, c. Repeating the move by index,
    // 3 to 0, would go wrong in the refreshed copy: it would bring c to the front and give c, d,
    // a, b.
    const struct {
        const char *playlist;
        std::function<QCoro::Task<>(PlaylistDao &, QString)> change;
        QStringList expected;
    } cases[] = {
        {"removal", // another track removed
         [](PlaylistDao &dao, QString id) { return dao.removeTrackFromPlaylist(id, "b"); },
         {"d", "a", "c"}},
        {"refresh", // a refresh that already holds the new order
         [](PlaylistDao &dao, QString id) {
             return dao.replacePlaylistTracks(id, {"d", "a", "b", "c"});
         },
         {"d", "a", "b", "c"}},
    };
    for (const char *id : {"a", "b", "c", "d"})
        storeTrack(id);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.playlist);
        storePlaylist(c.playlist, "Mix");
        storeEntries(c.playlist, {"a", "b", "c", "d"});
        server_.route("PUT", QStringLiteral("/api/playlists/%1/tracks/reorder").arg(c.playlist),
                      ScriptedResponse::json(200, QJsonArray{}).heldBack());

        auto move = repository_->reorderTrack(c.playlist, "d", "a");
        // Once the request is held, the move has already worked out its order from the old
        // entries. Changing the copy earlier would test a plain move instead.
        ASSERT_TRUE(waitUntil([&] { return server_.heldCount() == 1; }));
        run(c.change(dao(), c.playlist));
        server_.releaseHeld();
        run(std::move(move));

        EXPECT_EQ(localTrackIds(c.playlist), c.expected);
    }
}

} // namespace
} // namespace orvo::testing
