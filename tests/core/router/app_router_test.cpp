/*
 * Tests the router without any window: locations go in through the constructor, go and push, and
 * two lists of pages come out, one for the whole window and one for the inside of the shell. A
 * guard can turn a location into the login page, with the wanted location kept in a from query,
 * and after sign-in the same guard turns it back. Pages are maps whose key identifies the
 * instance, so equal keys mean that a page was kept rather than built anew.
 */
#include "core/router/app_router.h"
#include "core/router/app_routes.h"
#include "core/router/locations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvo;

namespace {

TEST(AppRouterRedirect, SignInGuardTable)
{
    const struct {
        bool signedIn;
        const char *location;
        // No value means that the location stands. A plain home gets no from, since login leads
        // there anyway, but /home?x=1 would lose its query and so is kept as %2Fhome%3Fx%3D1.
        std::optional<QString> expected;
    } cases[] = {
        {false, "/login", std::nullopt},
        {false, "/login?from=%2Falbum%2F1", std::nullopt},
        {false, "/register", std::nullopt},
        {false, "/", "/login"},
        {false, "/home", "/login"},
        {false, "/home?x=1", "/login?from=%2Fhome%3Fx%3D1"},
        {false, "/album/deezer_302127", "/login?from=%2Falbum%2Fdeezer_302127"},
        {false, "/callback?code=a b", "/login?from=%2Fcallback%3Fcode%3Da%20b"},
        {true, "/login", "/home"},
        {true, "/login?from=", "/home"},
        {true, "/register", "/home"},
        {true, "/login?from=%2Falbum%2Fdeezer_302127", "/album/deezer_302127"},
        {true, "/login?from=%2Fcallback%3Fcode%3Da%20b", "/callback?code=a b"},
        {true, "/album/1", std::nullopt},
        {true, "/settings", std::nullopt},
    };
    // The two callback rows are one round trip: the space leaves as %20 and comes back as a space.
    // An empty from counts as none and leads to /home.
    for (const auto &c : cases)
        EXPECT_EQ(AppRouter::redirect(c.signedIn, QString::fromUtf8(c.location)), c.expected)
            << c.signedIn << " " << c.location;
}

// Reduces a list of pages to their patterns, lowest page first, so that a whole stack can be
// compared at once. The shell is known by its flag and stands as the word shell.
QStringList patterns(const QVariantList &pages)
{
    QStringList list;
    for (const QVariant &page : pages) {
        const QVariantMap map = page.toMap();
        list << (map.value("shell").toBool() ? QStringLiteral("shell")
                                             : map.value("pattern").toString());
    }
    return list;
}

// The page on top is the last one; the list must not be empty.
QVariantMap top(const QVariantList &pages)
{
    return pages.last().toMap();
}

TEST(AppRouter, SignedOutStartIsSentToLoginWithoutFrom)
{
    // The last argument tells the router whether the user is signed in.
    AppRouter router(appRoutes(), "/home", false);
    EXPECT_EQ(router.location(), "/login");
    EXPECT_EQ(patterns(router.rootPages()), QStringList{"/login"});
    EXPECT_TRUE(router.shellPages().isEmpty());
}

TEST(AppRouter, RoundTripThroughLoginReturnsToTheAlbum)
{
    AppRouter signedOut(appRoutes(), "/album/deezer_302127", false);
    EXPECT_EQ(signedOut.location(), "/login?from=%2Falbum%2Fdeezer_302127");

    // A second router starts where the first one ended, now signed in.
    AppRouter signedIn(appRoutes(), signedOut.location(), true);
    EXPECT_EQ(signedIn.location(), "/album/deezer_302127");
    EXPECT_EQ(patterns(signedIn.rootPages()), QStringList{"shell"});
    EXPECT_EQ(top(signedIn.shellPages()).value("params").toMap().value("id"), "deezer_302127");
}

TEST(AppRouter, StartsAtHomeForSlashOrNothing)
{
    for (const char *initial : {"", "/"}) {
        AppRouter router(appRoutes(), QString::fromLatin1(initial), true);
        EXPECT_EQ(router.location(), "/home");
        EXPECT_EQ(patterns(router.shellPages()), QStringList{"/home"});
    }
}

TEST(AppRouter, CallbackCoversTheWindowWithItsQueryValues)
{
    AppRouter router(appRoutes(), "/home", true);
    router.go("/callback?code=abc");
    EXPECT_EQ(patterns(router.rootPages()), QStringList{"/callback"});
    const QVariantMap properties = top(router.rootPages()).value("properties").toMap();
    EXPECT_EQ(properties.value("code"), "abc");
    // A query value that was not given is left out rather than passed on as empty.
    EXPECT_FALSE(properties.contains("error"));
}

TEST(AppRouter, ScreensTakeTheIdParameterAsRouteId)
{
    AppRouter router(appRoutes(), "/playlist/42", true);
    const QVariantMap properties = top(router.shellPages()).value("properties").toMap();
    // The parameter is renamed for the screen, because id has a meaning of its own in QML and
    // cannot be set as a property.
    EXPECT_EQ(properties.value("routeId"), "42");
    EXPECT_FALSE(properties.contains("id"));
}

TEST(AppRouter, PushStacksOnTheRightNavigatorAndPopReturns)
{
    AppRouter router(appRoutes(), "/home", true);
    router.push("/settings");
    EXPECT_EQ(patterns(router.shellPages()), (QStringList{"/home", "/settings"}));
    EXPECT_TRUE(router.canPop());

    router.push("/create-playlist");
    // This page belongs to the window, so it lies over the shell and the shell's own pages stay as
    // they were.
    EXPECT_EQ(patterns(router.rootPages()), (QStringList{"shell", "/create-playlist"}));
    EXPECT_EQ(router.location(), "/create-playlist");

    // A shell page pushed over a whole-window page shows in the shell.
    router.push("/album/7");
    EXPECT_EQ(patterns(router.rootPages()), QStringList{"shell"});
    EXPECT_EQ(patterns(router.shellPages()), (QStringList{"/home", "/settings", "/album/:id"}));

    // Two pops are enough to get home: pushing the album dropped /create-playlist, which leaves
    // /home, /settings and the album.
    router.pop();
    router.pop();
    EXPECT_EQ(router.location(), "/home");
    EXPECT_FALSE(router.canPop());
    // With one page left a pop does nothing, so the window is never without a page.
    router.pop();
    EXPECT_EQ(router.location(), "/home");
}

TEST(AppRouter, GoKeepsTheShellAndReplacesItsPages)
{
    AppRouter router(appRoutes(), "/home", true);
    const int shellKey = top(router.rootPages()).value("key").toInt();
    router.push("/album/1");
    router.go("/search");
    // The same key shows that the shell was kept while the pages inside it were replaced.
    EXPECT_EQ(top(router.rootPages()).value("key").toInt(), shellKey);
    EXPECT_EQ(patterns(router.shellPages()), QStringList{"/search"});
}

TEST(AppRouter, GoToThePageShownAloneKeepsIt)
{
    AppRouter router(appRoutes(), "/search", true);
    const int searchKey = top(router.shellPages()).value("key").toInt();
    // The spy is set up after the constructor, so the start itself is not counted.
    QSignalSpy changes(&router, &AppRouter::changed);
    router.go("/search");
    EXPECT_EQ(top(router.shellPages()).value("key").toInt(), searchKey);
    EXPECT_EQ(changes.count(), 0);

    // Another query, or the same page under another one, is a new page.
    router.go("/search?q=x");
    EXPECT_NE(top(router.shellPages()).value("key").toInt(), searchKey);
    router.go("/search");
    router.push("/album/1");
    router.go("/search");
    EXPECT_EQ(patterns(router.shellPages()), QStringList{"/search"});
    // The four are the search with a query, the plain search, the pushed album and the return to
    // search; the first go, to the page already shown alone, adds none.
    EXPECT_EQ(changes.count(), 4);
}

TEST(AppRouter, PushIsGuardedToo)
{
    AppRouter router(appRoutes(), "/login", false);
    router.push("/register");
    // Registering is open to signed-out users, so it stacks like any other push.
    EXPECT_EQ(patterns(router.rootPages()), (QStringList{"/login", "/register"}));
    router.push("/settings");
    // A guarded page is not stacked: the login page comes instead and remembers where the push was
    // meant to lead.
    EXPECT_EQ(router.location(), "/login?from=%2Fsettings");
}

TEST(AppRouter, UnknownLocationGoesHome)
{
    AppRouter router(appRoutes(), "/nowhere/at/all", true);
    EXPECT_EQ(router.location(), "/home");
    // An empty id does not match the album route, so this counts as an unknown location too.
    router.go("/album/");
    EXPECT_EQ(router.location(), "/home");
}

TEST(AppRouter, ScreensAndTemporaryPages)
{
    AppRouter router(appRoutes(), "/home", true);
    EXPECT_EQ(top(router.shellPages()).value("screen").toString(),
              "qrc:/qt/qml/Orvo/features/home/presentation/HomeScreen.qml");
    router.push("/settings");
    EXPECT_EQ(top(router.shellPages()).value("screen").toString(),
              "qrc:/qt/qml/Orvo/features/settings/presentation/SettingsScreen.qml");
}

// Every built location opens its page, which receives the id.
TEST(Locations, OpenTheirPageWithTheId)
{
    const struct {
        // Each builder turns an id into a location, which is then run through the real routes, so
        // a builder and a route that no longer agree are noticed.
        QString (*build)(const QString &);
        const char *id;
        const char *screen;
    } cases[] = {
        {&locations::album, "deezer_302127", "features/albums/presentation/AlbumDetailScreen.qml"},
        {&locations::artist, "qobuz-42", "features/artists/presentation/ArtistDetailScreen.qml"},
        {&locations::playlist, "P1", "features/playlists/presentation/PlaylistDetailScreen.qml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        AppRouter router(appRoutes(), "/home", true);
        // The id must come through unchanged, with underscores, hyphens and capitals, since the
        // screen receives it as routeId.
        router.push(c.build(c.id));
        const QVariantMap page = top(router.shellPages());
        EXPECT_EQ(page.value("screen").toString(), QStringLiteral("qrc:/qt/qml/Orvo/") + c.screen);
        EXPECT_EQ(page.value("properties").toMap().value("routeId"), c.id);
    }
}

} // namespace
