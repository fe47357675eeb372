#include "support/release_answers.h"
#include "support/pull_gesture.h"
#include "support/scripted_http_server.h"
#include "ui/ui_harness.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace orvo;
using namespace orvo::testing;

namespace {

// Only the id and title vary; a repeated id stands for a track listened to again.
QJsonObject historyEntry(const QString &id, const QString &title)
{
    return {{"track_id", id}, {"title", title}, {"artist", "Some Artist"}, {"duration_ms", 1000}};
}

// A backend with a history, recommendations, playlists and a release.
struct HomeBackend {
    explicit HomeBackend(const QString &releaseVersion)
    {
        server.route("GET", "/api/history",
                     ScriptedResponse::json(200, QJsonArray{historyEntry("t1", "First Song"),
                                                            historyEntry("t2", "Second Song"),
                                                            historyEntry("t1", "First Song")}));
        server.route("GET", "/api/recommendations", ScriptedResponse::json(500, QJsonObject{}));
        server.route("GET", "/api/playlists",
                     ScriptedResponse::json(
                         200, QJsonArray{QJsonObject{
                                  {"id", "p1"}, {"name", "Night Drive"}, {"is_public", true}}}));
        serveLatestRelease(server, releaseVersion);
    }

    // The harness reads the server's address from these preferences, so the backend must be
    // declared before the harness; it is then also destroyed after it.
    UiOptions options() const
    {
        UiOptions options;
        options.signedIn = true;
        options.preferences = {{"settings_api_base_url", server.baseUrl()}};
        return options;
    }

    // Already constructed when the constructor body runs, which the routes and the baseUrl() call
    // there rely on.
    ScriptedHttpServer server;
};

// Recognises the dialog by its title alone. If that title changes, this is false at all times and
// the checks that no dialog appears would still pass.
bool dialogShown(UiHarness &ui)
{
    return ui.showsText("Mise à jour disponible");
}

TEST(HomeScreen, ShowsTheRowsThatHaveTracks)
{
    HomeBackend backend("0.0.1");
    UiHarness ui(backend.options());
    ASSERT_TRUE(ui.waitForText("Recently Played"));
    EXPECT_TRUE(ui.waitForText("Second Song"));
    EXPECT_TRUE(ui.showsText("First Song"));
    EXPECT_TRUE(ui.waitForText("Night Drive"));
    EXPECT_TRUE(ui.showsText("Your Playlists"));
    // The failing recommendations take no room at all.
    EXPECT_TRUE(waitUntil([&] {
        // The missing title proves nothing until the row has been requested, hence the count in
        // the same condition.
        return backend.server.count("GET", "/api/recommendations") > 0 &&
               !ui.showsText("Recommended for You");
    }));
    EXPECT_EQ(ui.find("recentCard_2"), nullptr) << "a track listened twice shows once";
    const QString greeting = ui.waitFor("homeGreeting")->property("text").toString();
    EXPECT_TRUE(QStringList({"Good Morning", "Good Afternoon", "Good Evening"}).contains(greeting));

    // A right click opens the card's options and plays nothing.
    QQuickItem *card = ui.waitFor("recentCard_1");
    ASSERT_NE(card, nullptr);
    // The point (70, 70) is relative to the card, while the click needs window coordinates, hence
    // the mapping through the scene.
    QTest::mouseClick(ui.window, Qt::RightButton, {}, card->mapToScene(QPointF(70, 70)).toPoint());
    ASSERT_TRUE(ui.waitForText("Play Next"));
    EXPECT_TRUE(ui.showsText("View Artist"));
    // A play would be reported by a POST to the history, so a count of zero means the click
    // started nothing.
    EXPECT_EQ(backend.server.count("POST", "/api/history"), 0);
    QTest::keyClick(ui.window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !ui.showsText("Play Next"); }));

    // Opening home after sign-in asks once for each row.
    EXPECT_EQ(backend.server.count("GET", "/api/history"), 1);
    EXPECT_EQ(backend.server.count("GET", "/api/recommendations"), 1);

    ui.click("homeSettingsButton");
    EXPECT_TRUE(ui.waitForLocation("/settings"));
}

// The playlists row shows the shared card: the globe of a public playlist,
// and a tap that replaces the page instead of stacking one.
TEST(HomeScreen, PlaylistCardsAreTheLibrarysCards)
{
    HomeBackend backend("0.0.1");
    UiHarness ui(backend.options());
    ASSERT_TRUE(ui.waitForText("Night Drive"));
    // Once the failing recommendations row is gone, the row stays put.
    ASSERT_TRUE(waitUntil([&] {
        return backend.server.count("GET", "/api/recommendations") > 0 &&
               !ui.showsText("Recommended for You");
    }));
    EXPECT_NE(ui.find("publicBadge"), nullptr);
    // One frame first: the layouts move the row up only when they polish.
    ui.window->grabWindow();
    ui.click("playlistCard_0");
    EXPECT_TRUE(ui.waitForLocation("/playlist/p1"));
    // With a stacked page, home would still lie beneath and canPop() would be true.
    EXPECT_FALSE(ui.container().read(appRouterProvider)->canPop());
}

// Pulling the page 64 px down and letting go reads the rows again.
TEST(HomeScreen, PullingDownRefreshes)
{
    HomeBackend backend("0.0.1");
    UiHarness ui(backend.options());
    ASSERT_TRUE(ui.waitForText("Second Song"));
    // Pins the count at one before the gesture, so that a second request can only come from the
    // pull.
    ASSERT_TRUE(waitUntil([&] { return backend.server.count("GET", "/api/history") == 1; }));
    QQuickItem *page = ui.pullableList();
    ASSERT_NE(page, nullptr);

    // 66 px is just past the 64 px threshold.
    orvo::testing::pullDown(ui.window, page, 66);

    EXPECT_TRUE(waitUntil([&] { return backend.server.count("GET", "/api/history") == 2; }));
}

TEST(HomeScreen, TrackOptionsStayInEnglishInFrench)
{
    HomeBackend backend("0.0.1");
    UiOptions options = backend.options();
    options.preferences.insert("app_locale", "fr");
    UiHarness ui(options);
    ASSERT_TRUE(ui.waitForText("Second Song"));
    // The click point is worked out from the card's position, so the layout has to be at rest
    // first.
    ui.settle();
    QQuickItem *card = ui.waitFor("recentCard_0");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(ui.window, Qt::RightButton, {}, card->mapToScene(QPointF(70, 70)).toPoint());
    ASSERT_TRUE(ui.waitForText("Play Next"));
    for (const char *text : {"Add to Playlist", "View Artist"})
        EXPECT_TRUE(ui.showsText(text)) << text;
    // Checked once the English menu is up, as the text would be missing before that in any case.
    EXPECT_FALSE(ui.showsText("Lire ensuite"));
}

TEST(HomeScreen, OffersANewerReleaseOnceAndAnOlderOneNever)
{
    for (const char *version : {"9.0.0", "0.0.1"}) {
        SCOPED_TRACE(version);
        const bool newer = QString::fromUtf8(version) == "9.0.0";
        HomeBackend backend(QString::fromUtf8(version));
        UiHarness ui(backend.options());
        ASSERT_TRUE(
            waitUntil([&] { return backend.server.count("GET", "/api/releases/latest") == 1; }));
        // waitUntil returns whether the condition came true in time. For "9.0.0" that must happen
        // within 10 seconds; for "0.0.1" the whole second must pass without a dialog, giving
        // false, which equals newer.
        EXPECT_EQ(waitUntil([&] { return dialogShown(ui); }, std::chrono::seconds(newer ? 10 : 1)),
                  newer);
        if (newer)
            ui.click("laterButton");
        ASSERT_TRUE(waitUntil([&] { return !dialogShown(ui); }));

        // Back on a new home screen: the release is looked for again, and
        // the same release is not offered a second time.
        const auto router = ui.container().read(appRouterProvider);
        // Leaving for the library and coming back makes the home screen start over, which the
        // second release request confirms.
        router->go("/library");
        ASSERT_TRUE(ui.settle());
        router->go("/home");
        ASSERT_TRUE(ui.settle());
        ASSERT_TRUE(
            waitUntil([&] { return backend.server.count("GET", "/api/releases/latest") == 2; }));
        // The wait begins only after the second request has arrived, so a repeated offer has a
        // full second to show itself.
        EXPECT_FALSE(waitUntil([&] { return dialogShown(ui); }, std::chrono::seconds(1)));
    }
}

} // namespace
