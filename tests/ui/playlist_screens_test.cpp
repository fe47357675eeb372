/*
 * Drives the playlist library and the single playlist page through a UiHarness and checks what a
 * listener sees and what reaches the backend. The library tests replace allPlaylistsProvider with
 * a fixed list, so they need neither server nor database. The page tests share a fixture whose
 * repository joins a temporary database to a scripted HTTP server. Each of them waits for a row to
 * appear, acts by mouse or keyboard, then waits for the matching request before looking at its
 * body or at the list.
 */
#include "ui/ui_harness.h"

#include "core/network/api_client.h"
#include "database/app_database.h"
#include "database/app_database_provider.h"
#include "database/playlist_dao.h"
#include "features/playlists/data/playlist_repository.h"
#include "features/playlists/playlists_providers.h"
#include "support/pull_gesture.h"
#include "support/scripted_http_server.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QStyleHints>

using namespace orvo;
using namespace orvo::testing;

namespace {

Playlist playlist(const QString &id, const QString &name, int trackCount)
{
    Playlist p;
    p.id = id;
    p.name = name;
    p.trackCount = trackCount;
    return p;
}

// Builds options for a signed-in start on the library page. The provider's lambda holds its own
// copy of the list, because it runs after this function's parameter is gone.
UiOptions onLibrary(QList<Playlist> playlists, QStringList languages = {"en-US"})
{
    UiOptions options;
    options.initialLocation = "/library";
    options.signedIn = true;
    options.systemLanguages = std::move(languages);
    options.overrides.push_back(graph::overrideWith(
        allPlaylistsProvider,
        [playlists](graph::Ref) -> QCoro::Task<QList<Playlist>> { co_return playlists; }));
    return options;
}

TEST(PlaylistLibraryScreen, TheLikedPlaylistIsNamedInTheListenersLanguage)
{
    // The counts 12, 1 and 0 pick the plural, singular and empty wording in turn. The first entry
    // carries the likedPlaylistName constant, and the page has to show a translated title for it.
    const QList<Playlist> playlists{playlist("1", likedPlaylistName, 12),
                                    playlist("2", "Road trip", 1), playlist("3", "New", 0)};
    const struct {
        const char *language;
        const char *liked;
        QStringList counts;
    } cases[] = {
        {"en-US", "Liked Tracks", {"12 tracks", "1 track", "No tracks"}},
        {"fr-FR", "Titres likés", {"12 pistes", "1 piste", "Aucune piste"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        UiHarness ui(onLibrary(playlists, {QString::fromLatin1(c.language)}));
        // The list arrives through a coroutine, so the title is waited for first; the checks after
        // it look only once. The French title has an accent, hence UTF-8 here, while the language
        // codes are plain ASCII.
        ASSERT_TRUE(ui.waitForText(QString::fromUtf8(c.liked)));
        EXPECT_TRUE(ui.showsText("Road trip"));
        for (const QString &count : c.counts)
            EXPECT_TRUE(ui.showsText(count)) << count.toStdString();
    }
}

TEST(PlaylistLibraryScreen, NoPlaylistsOffersToCreateOne)
{
    UiHarness ui(onLibrary({}));
    ASSERT_NE(ui.waitFor("libraryCreateButton"), nullptr);
    EXPECT_TRUE(ui.showsText("No results found"));
}

// The playlist page over a real repository: the local copy in a temporary
// database, the backend a scripted server that lists a, b, c for "P".
class PlaylistPageTest : public ::testing::Test {
protected:
    // The members declared further down are already built when this body runs, so the server and
    // database can be used here. No route changes afterwards, so the tests judge a reorder by the
    // body that was sent, not by a later read.
    PlaylistPageTest()
    {
        QJsonArray records;
        for (const char *id : {"a", "b", "c"})
            records.append(QJsonObject{{"track_id", id},
                                       {"title", QStringLiteral("Song %1").arg(id)},
                                       {"artist", "Artist"},
                                       {"duration_ms", 1000}});
        server.route("GET", "/api/playlists/P/tracks", ScriptedResponse::json(200, records));
        server.route("PUT", "/api/playlists/P/tracks/reorder",
                     ScriptedResponse::json(200, QJsonObject{}));
        server.route("DELETE", "/api/playlists/P/tracks/b",
                     ScriptedResponse::json(200, QJsonObject{}));
        auto row = PlaylistsCompanion::insert("P", "Mix");
        row.createdAt = QDateTime::fromSecsSinceEpoch(500);
        row.updatedAt = QDateTime::fromSecsSinceEpoch(500);
        runTask(db->playlistDao().createPlaylist(row));
    }

    UiOptions onPage()
    {
        UiOptions options;
        options.initialLocation = "/playlist/P";
        options.signedIn = true;
        // The page gets the same database object that the repository was created with, so both see
        // the playlist row inserted in the constructor.
        options.overrides = {graph::overrideWithValue(playlistRepositoryProvider, repository),
                             graph::overrideWithValue(appDatabaseProvider, db)};
        return options;
    }
    // The keyboard's way onto a row: the list has the focus, the row is current.
    static QQuickItem *focusRow(UiHarness &ui, int row)
    {
        // The list must already be on the page, so callers wait for a row before coming here.
        QQuickItem *list = ui.find("playlistTrackList");
        list->forceActiveFocus();
        list->setProperty("currentIndex", row);
        return list;
    }
    // Each match overwrites the one before, so the latest request wins. With no match the result
    // is a null value, and a comparison with an expected array then fails.
    QJsonValue lastBody(const QByteArray &method, const QString &path)
    {
        QJsonValue body;
        for (const RecordedRequest &request : server.requests())
            if (request.method == method && request.path == path)
                body = request.json();
        return body;
    }

    // Order matters: the database path comes from dir, and the repository needs both db and the
    // server's address. Destruction runs in reverse, so the fixture lets go of the repository and
    // database before the directory is removed.
    ScriptedHttpServer server;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::forFile(dir.filePath("orvo.db")));
    std::shared_ptr<PlaylistRepository> repository =
        PlaylistRepository::create(db, ApiClient::create(server.baseUrl(), QString()));
};

// Pulling the list 64 px down and letting go reads the tracks again.
TEST_F(PlaylistPageTest, PullingDownRefreshes)
{
    UiHarness ui(onPage());
    ASSERT_NE(ui.waitFor("playlistRow_a"), nullptr);
    // Opening the page can itself read the tracks, so the test looks for a rise above this count
    // instead of a fixed number.
    const int reads = server.count("GET", "/api/playlists/P/tracks");

    orvo::testing::pullDown(ui.window, ui.find("playlistTrackList"), 66);

    EXPECT_TRUE(waitUntil([&] { return server.count("GET", "/api/playlists/P/tracks") > reads; }));
}

TEST_F(PlaylistPageTest, AltDownMovesTheFocusedRow)
{
    UiHarness ui(onPage());
    ASSERT_NE(ui.waitFor("playlistRow_a"), nullptr);
    focusRow(ui, 0);

    // Row 0 is a, so one step down turns a, b, c into b, a, c.
    QTest::keyClick(ui.window, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(
        waitUntil([&] { return server.count("PUT", "/api/playlists/P/tracks/reorder") == 1; }));
    EXPECT_EQ(lastBody("PUT", "/api/playlists/P/tracks/reorder").toObject().value("track_ids"),
              (QJsonArray{"b", "a", "c"}));
}

// The removed row's delegate waits in the pool for reuse: it must leave the
// screen and what a screen reader reads, not only stop being drawn.
TEST_F(PlaylistPageTest, ARemovedRowIsGoneFromThePage)
{
    UiHarness ui(onPage());
    ASSERT_NE(ui.waitFor("playlistRow_b"), nullptr);
    // Row 1 is b, the track whose DELETE route the fixture scripts.
    QQuickItem *list = focusRow(ui, 1);

    QTest::keyClick(ui.window, Qt::Key_Delete);
    ui.click("removeTrackConfirm");
    ASSERT_TRUE(waitUntil([&] { return server.count("DELETE", "/api/playlists/P/tracks/b") == 1; }));
    // The request and the list's own change are waited for separately, since one doesn't prove the
    // other. The count goes from 3 to 2.
    ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() == 2; }));
    ui.settle();
    EXPECT_EQ(ui.find("playlistRow_b"), nullptr);
    EXPECT_NE(ui.find("playlistRow_c"), nullptr);
}

TEST_F(PlaylistPageTest, ALongPressDragsTheRow)
{
    UiHarness ui(onPage());
    QQuickItem *rowA = ui.waitFor("playlistRow_a");
    ASSERT_NE(rowA, nullptr);
    // On the title, away from the handle.
    const QPoint start = rowA->mapToScene(QPointF(120, rowA->height() / 2)).toPoint();
    QTest::mousePress(ui.window, Qt::LeftButton, {}, start);
    // The wait outlasts the platform's press-and-hold interval by 200 ms and keeps events running,
    // so the hold can register before the pointer first moves.
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 200);
    // Two rows down, in small steps as a hand moves.
    for (int dy = 8; dy <= 2 * int(rowA->height()); dy += 8)
        QTest::mouseMove(ui.window, start + QPoint(0, dy));
    // The steps can stop short of the target: with a row 50 high the last move is at 96, and the
    // release lands at exactly 100.
    QTest::mouseRelease(ui.window, Qt::LeftButton, {}, start + QPoint(0, 2 * int(rowA->height())));

    ASSERT_TRUE(
        waitUntil([&] { return server.count("PUT", "/api/playlists/P/tracks/reorder") == 1; }));
    // Dragged from index 0 past both other rows, a ends up last.
    EXPECT_EQ(lastBody("PUT", "/api/playlists/P/tracks/reorder").toObject().value("track_ids"),
              (QJsonArray{"b", "c", "a"}));
}

} // namespace
