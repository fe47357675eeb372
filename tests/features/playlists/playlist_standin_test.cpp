// Round trips of every playlist change through the stand-in backend: after
// each one the backend and the local copy hold the same thing.
#ifdef ORVO_STANDIN_BINARY

#include "playlist_fixture.h"

#include "standin/standin_process.h"

namespace orvo::testing {
namespace {

// Lets the fixture's repository talk to a separate server process over loopback instead of
// scripted answers. The helpers ask that server directly, so both sides can be compared without
// going through the repository.
class PlaylistStandinTest : public PlaylistFixture {
protected:
    // The steps depend on each other: the port gives the address, the login gives the token, and
    // the token source must be set before the repository makes its first call.
    void SetUp() override
    {
        ASSERT_NE(standin_.port(), 0) << "the stand-in did not start";
        api_ = ApiClient::create(QStringLiteral("http://127.0.0.1:%1").arg(standin_.port()),
                                 QString());
        const QJsonObject login = run(api_->post<QJsonObject>(
            "/api/auth/login", QJsonObject{{"username", "demo"}, {"password", "orvo-demo"}}));
        const QString token = login.value("token").toString();
        ASSERT_FALSE(token.isEmpty());
        // The lambda keeps its own copy of the token, because the local variable ends with SetUp
        // while requests follow during the test.
        api_->setTokenSource([token]() -> QCoro::Task<std::optional<QString>> { co_return token; });
        // Built anew because the earlier repository does not know this client. It shares db_ with
        // the fixture, so the local helpers see what it writes.
        repository_ = PlaylistRepository::create(db_, api_);
    }

    QStringList backendTrackIds(const QString &playlistId)
    {
        QStringList ids;
        const QJsonArray records =
            run(api_->get<QJsonArray>("/api/playlists/" + playlistId + "/tracks"));
        for (const QJsonValue &record : records)
            ids.append(record.toObject().value("track_id").toString());
        return ids;
    }
    // Looks the playlist up in the list answer and returns an empty object when it is not there,
    // which is how the test recognises a deletion. The id is compared as text.
    QJsonObject backendPlaylist(const QString &playlistId)
    {
        for (const QJsonValue &record : run(api_->get<QJsonArray>("/api/playlists"))) {
            if (JsonReader::textOf(record.toObject().value("id")) == playlistId)
                return record.toObject();
        }
        return {};
    }
    // Compares order, name, visibility and whether a description exists; the wording of the
    // description is not compared. The assertion in the middle leaves this helper only, and the
    // calling test goes on.
    void expectInStep(const QString &playlistId, const QStringList &expected)
    {
        EXPECT_EQ(backendTrackIds(playlistId), expected);
        EXPECT_EQ(localTrackIds(playlistId), expected);
        const QJsonObject backend = backendPlaylist(playlistId);
        const auto local = run(dao().getPlaylistById(playlistId));
        ASSERT_TRUE(local);
        EXPECT_EQ(backend.value("name").toString(), local->name);
        EXPECT_EQ(backend.value("is_public").toBool(), local->isPublic);
        EXPECT_EQ(backend.value("description").isNull(), !local->description);
    }

    // Must stay above standin_: members are built in this order and destroyed in reverse, so the
    // directory exists before the process starts and outlasts it.
    QTemporaryDir audio_;
    StandinProcess standin_{{"--cache-dir", audio_.filePath("audio").toStdString()}};
};

TEST_F(PlaylistStandinTest, EveryChangeLeavesBackendAndMirrorEqual)
{
    const Playlist created = run(repository_->createPlaylist("Round trip", std::nullopt, false));
    expectInStep(created.id, {});
    EXPECT_TRUE(idsOf(run(repository_->getPlaylists())).contains(created.id));

    run(repository_->addTrackToPlaylist(created.id, track("t1")));
    expectInStep(created.id, {"t1"});

    run(repository_->addTracksToPlaylist(created.id, {track("t2"), track("t3"), track("t4")}));
    expectInStep(created.id, {"t1", "t2", "t3", "t4"});

    // t1 moves to where t3 stood, index 2, which gives t2, t3, t1, t4. The backend has to arrive
    // at the same order as the local copy.
    run(repository_->reorderTrack(created.id, "t1", "t3"));
    expectInStep(created.id, {"t2", "t3", "t1", "t4"});

    run(repository_->removeTrackFromPlaylist(created.id, "t3"));
    expectInStep(created.id, {"t2", "t1", "t4"});

    run(repository_->updatePlaylist(created.id, "Renamed", "Notes", true));
    expectInStep(created.id, {"t2", "t1", "t4"});

    const auto opened = run(repository_->getPlaylist(created.id));
    ASSERT_TRUE(opened);
    EXPECT_EQ(idsOf(opened->tracks), (QStringList{"t2", "t1", "t4"}));
    EXPECT_EQ(opened->name, "Renamed");

    run(repository_->deletePlaylist(created.id));
    EXPECT_TRUE(backendPlaylist(created.id).isEmpty());
    EXPECT_FALSE(run(dao().getPlaylistById(created.id)));
    // Counts over all playlists, which works because this test made just one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM playlist_tracks"), 0);
}

TEST_F(PlaylistStandinTest, ARefusedAdditionChangesNeither)
{
    const Playlist created = run(repository_->createPlaylist("Twice", "d", false));
    run(repository_->addTrackToPlaylist(created.id, track("t1")));

    // The backend refuses a track that the playlist already holds. The error must reach the
    // caller, and the local copy must not gain a second entry.
    EXPECT_THROW(run(repository_->addTrackToPlaylist(created.id, track("t1"))), TransportError);
    expectInStep(created.id, {"t1"});
}

} // namespace
} // namespace orvo::testing

#endif
