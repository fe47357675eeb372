/*
 * Runs the whole program and checks what surrounds the pages: the offline strip, the choice
 * between login and shell, the navigation bar and the snack bars. Start conditions such as
 * sign-in, language and network are set in options before the harness is built. Later changes come
 * through the connection monitor, the secure store, the sign-in notifier or the window itself. The
 * tests then poll for the location or for text on screen, because the interface catches up through
 * the event loop.
 */
#include "ui/ui_harness.h"

#include <QQmlComponent>

#include <algorithm>
#include <memory>

using namespace orvo;
using namespace orvo::testing;

namespace {

// Asks for both the strip and its French text, so an empty strip or the words elsewhere do not
// count.
bool bannerShown(UiHarness &ui)
{
    return ui.find("offlineBanner") != nullptr && ui.showsText("Hors connexion");
}

TEST(RootView, OfflineStripFollowsTheNetwork)
{
    UiHarness ui;
    // Waits for the login page first; checking for a missing strip before anything is drawn would
    // pass for the wrong reason.
    ASSERT_TRUE(ui.waitForText("Welcome Back"));
    EXPECT_FALSE(bannerShown(ui));

    ui.monitor->changes.add({ConnectionKind::none});
    EXPECT_TRUE(waitUntil([&] { return bannerShown(ui); }));
    // Several connections may be reported at once, and the strip has to go for such a list too.
    ui.monitor->changes.add({ConnectionKind::wifi, ConnectionKind::ethernet});
    EXPECT_TRUE(waitUntil([&] { return !bannerShown(ui); }));
}

TEST(RootView, ShowsOnlyTheBackgroundUntilTheSignInStateIsKnown)
{
    UiOptions options;
    // Holds back reads of the secure store, which keeps the program in the state where it does not
    // yet know whether someone is signed in.
    options.holdSecureStoreReads = true;
    UiHarness ui(options);
    // Can still be put in after the harness is built, because the reads are held until
    // releaseReads().
    ui.store->values.insert(QStringLiteral("jwt_token"), QStringLiteral("token-demo"));
    // The window is up, the stored token not read yet: no login page that
    // would be replaced a moment later.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui.showsText("Welcome Back"));
    // The navigation bar belongs to the signed-in shell, so it must be missing as well.
    EXPECT_EQ(ui.find("navigationDestination0"), nullptr);

    // The held read now finds the token, and the program goes straight to the home page.
    ui.store->releaseReads();
    EXPECT_TRUE(ui.waitForLocation("/home"));
    EXPECT_TRUE(waitUntil([&] { return ui.find("navigationDestination0") != nullptr; }));
    EXPECT_FALSE(ui.showsText("Welcome Back"));
}

TEST(RootView, OfflineAtStartShowsTheStripInFrenchInBothLanguages)
{
    for (const char *language : {"en", "fr"}) {
        UiOptions options;
        options.signedIn = true;
        // Offline from the start, so the strip must come from the first known state and not from a
        // change event.
        options.connectivity = {ConnectionKind::none};
        options.preferences = {{"app_locale", language}};
        UiHarness ui(options);
        // bannerShown() looks for the French words, so the pass with "en" shows that the strip
        // ignores the chosen language.
        EXPECT_TRUE(waitUntil([&] { return bannerShown(ui); })) << language;
    }
}

TEST(RootView, ShellTabsNavigateAndHighlight)
{
    UiOptions options;
    options.signedIn = true;
    options.preferences = {{"app_locale", "fr"}};
    UiHarness ui(options);
    ASSERT_TRUE(ui.waitForLocation("/home"));
    EXPECT_TRUE(ui.waitForText("Accueil"));
    EXPECT_TRUE(ui.showsText("Recherche"));
    EXPECT_TRUE(ui.showsText("Bibliothèque"));
    // The destinations are numbered from 0: home, search, library.
    EXPECT_TRUE(ui.find("navigationDestination0")->property("selected").toBool());

    ui.click("navigationDestination2");
    EXPECT_TRUE(ui.waitForLocation("/library"));
    // The highlight is awaited apart from the location, as it may follow a little later.
    EXPECT_TRUE(waitUntil(
        [&] { return ui.find("navigationDestination2")->property("selected").toBool(); }));
    ui.click("navigationDestination1");
    EXPECT_TRUE(ui.waitForLocation("/search"));
    EXPECT_NE(ui.waitFor("searchField"), nullptr);
}

TEST(RootView, SigningInAndOutRebuildsTheRouter)
{
    UiHarness ui;
    // Kept for comparison: the router read after signing in must be a different object, not the
    // same one sent to a new place.
    const auto first = ui.container().read(appRouterProvider);
    EXPECT_EQ(first->location(), "/login");
    // Runs the login to its end, so the next read of the router already sees the new state.
    EXPECT_TRUE(runTask(ui.container().readNotifier(authStateProvider)->login("demo", "secret")));
    const auto second = ui.container().read(appRouterProvider);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->location(), "/home");
    runTask(ui.container().readNotifier(authStateProvider)->logout());
    // Signing out must lead back to the login page with no navigation by the test.
    EXPECT_EQ(ui.container().read(appRouterProvider)->location(), "/login");
    EXPECT_TRUE(ui.waitForText("Welcome Back"));
}

TEST(RootView, StartLocationFromTheCommandLineSurvivesSignIn)
{
    UiOptions options;
    options.initialLocation = "/album/deezer_302127";
    UiHarness ui(options);
    // The wanted page travels inside the login address; its slashes are written as %2F so that
    // they do not read as part of the path.
    ASSERT_TRUE(ui.waitForLocation("/login?from=%2Falbum%2Fdeezer_302127"));
    ui.setText("usernameField", "demo");
    ui.setText("passwordField", "secret");
    ui.click("loginButton");
    EXPECT_TRUE(ui.waitForLocation("/album/deezer_302127"));
    // The album page of that id (unknown to this backend); Home stays lit.
    EXPECT_TRUE(ui.waitForText("Album not found"));
    EXPECT_TRUE(ui.find("navigationDestination0")->property("selected").toBool());
}

TEST(RootView, GlobalSnackBarHostIsAttached)
{
    UiHarness ui;
    ASSERT_TRUE(ui.waitForText("Welcome Back"));
    SnackBarHelper::_showSnackBar("Erreur réseau");
    EXPECT_TRUE(ui.waitForText("Erreur réseau"));
    // Raised while the first message is still up. The new one must take its place at once, not
    // wait behind it or stand beside it.
    SnackBarHelper::_showSnackBar("Serveur indisponible");
    EXPECT_TRUE(ui.waitForText("Serveur indisponible"));
    EXPECT_FALSE(ui.showsText("Erreur réseau"));
}

// In the shell the bar floats above the navigation bar and the mini-player
// slot; it carries the error icon only for errors, and shows for its own
// time in its own colour.
TEST(RootView, TheNavigationBarBlursWhatThePagesDrawUnderIt)
{
    // Slides a white block under the bar and reads one row of pixels across it from the captured
    // window. Soft edges in that row show that the bar blurs what lies beneath.
    UiOptions options;
    options.signedIn = true;
    options.initialLocation = "/settings";
    UiHarness ui(options);
    ASSERT_TRUE(ui.waitForLocation("/settings"));
    QQuickItem *navigator = ui.waitFor("shellNavigator");
    QQuickItem *navigationBar = ui.waitFor("navigationBar");
    ASSERT_NE(navigator, nullptr);
    ASSERT_NE(navigationBar, nullptr);

    // A page's content, a white block, scrolled down under the strip.
    QQmlComponent component(&ui.engine);
    component.setData("import QtQuick\nRectangle { color: \"white\"; width: 60; height: 60 }",
                      QUrl());
    // The test owns the block. setParentItem() only places it in the scene and does not take
    // ownership.
    std::unique_ptr<QQuickItem> block(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_NE(block, nullptr);
    block->setParentItem(navigator);
    // Starts 100 px above the bar and is drawn there once. Moving it down by 110 puts its top 10
    // px below the bar's top, so the change has to reach the blur as it would when scrolling.
    block->setPosition(navigationBar->mapToItem(navigator, QPointF(400, -100)));
    ui.window->grabWindow();
    block->setY(block->y() + 110);

    // 40 px below the bar's top lies within the block, which now covers 10 to 70.
    const int row = int(navigationBar->mapToScene(QPointF(0, 40)).y());
    const auto levels = [&](const QImage &frame) {
        QList<int> levels;
        // Takes 120 pixels, from 370 to 489. With the bar at the window's left edge the block
        // spans 400 to 460, which leaves 30 pixels of ground on either side.
        for (int x = 370; x < 490; ++x)
            levels.append(qGray(frame.pixel(x, row)));
        return levels;
    };
    // Kept outside the wait, so the frame measured below is the very one that showed the block.
    QList<int> seen;
    ASSERT_TRUE(waitUntil([&] {
        seen = levels(ui.window->grabWindow());
        return *std::max_element(seen.cbegin(), seen.cend()) > seen.first() + 10;
    }));
    // Sharp, the block's edges would jump from the ground to its level from
    // one pixel to the next; blurred, they fade over several.
    const int ground = seen.first();
    // Counts pixels that are clearly neither ground nor block, leaving out a tenth of the range at
    // both ends. With a ground of 20 and a top of 120, levels from 31 to 109 count.
    const int top = *std::max_element(seen.cbegin(), seen.cend());
    const auto between = std::count_if(seen.cbegin(), seen.cend(), [&](int level) {
        return level > ground + (top - ground) / 10 && level < top - (top - ground) / 10;
    });
    // Eight allows for two edges of at least four fading pixels each, far more than a sharp block
    // would give.
    EXPECT_GE(between, 8);
}

TEST(RootView, SnackBarsInTheShell)
{
    UiOptions options;
    options.signedIn = true;
    // A shell page that asks the (absent) backend nothing: the home page's
    // failing requests would queue snack bars of their own.
    options.initialLocation = "/settings";
    UiHarness ui(options);
    ASSERT_TRUE(ui.waitForLocation("/settings"));
    QQuickItem *navigationBar = ui.waitFor("navigationBar");
    QQuickItem *miniPlayerSlot = ui.waitFor("miniPlayerSlot");
    ASSERT_NE(navigationBar, nullptr);
    ASSERT_NE(miniPlayerSlot, nullptr);

    // One row for each kind of message. The last one is red but has no icon, which shows that the
    // icon depends on the kind of message and not on its colour.
    const struct {
        std::function<void()> raise;
        const char *text;
        bool errorIcon;
        QColor color;
        int durationMs;
    } cases[] = {
        {[] { SnackBarHelper::_showSnackBar("Erreur réseau"); }, "Erreur réseau", true,
         QColor(0xFFEF4444), 4000},
        {[] { SnackBarHelper::showSnackBar("Saved", std::chrono::seconds(2)); }, "Saved", false,
         QColor(0xFF252530), 2000},
        {[] { SnackBarHelper::showSnackBar("Download failed", std::chrono::seconds(4), Qt::red); },
         "Download failed", false, QColor(Qt::red), 4000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        c.raise();
        // The former message may still be up, so each round waits for its own text before
        // measuring the bar.
        ASSERT_TRUE(ui.waitForText(c.text));
        QQuickItem *bar = ui.waitFor("snackBar");
        ASSERT_NE(bar, nullptr);
        // Scene y grows downwards, so a bottom edge at or below these values in number lies above
        // the slot and the bar on screen.
        const qreal barBottom = bar->mapToScene(QPointF(0, bar->height())).y();
        EXPECT_LE(barBottom, miniPlayerSlot->mapToScene(QPointF(0, 0)).y());
        EXPECT_LE(barBottom, navigationBar->mapToScene(QPointF(0, 0)).y());
        EXPECT_EQ(ui.find("snackBarErrorIcon") != nullptr, c.errorIcon);
        if (c.errorIcon) {
            EXPECT_EQ(ui.find("snackBarErrorIcon")->property("name").toString(), "error_outline");
        }
        EXPECT_EQ(bar->property("color").value<QColor>(), c.color);
        // Found through the host's QObject children, because a timer is not an item and has no
        // place in the visual tree.
        QObject *timer = ui.waitFor("snackBarHost")->findChild<QObject *>("snackBarTimer");
        ASSERT_NE(timer, nullptr);
        // The interval is in milliseconds, so the two seconds asked for "Saved" read as 2000.
        EXPECT_EQ(timer->property("interval").toInt(), c.durationMs);
    }
}

} // namespace
