/*
 * Drives the app's UI through a harness and checks what Qt's accessibility tree reports for it:
 * roles, names, values, states and press actions. A11yRig holds the canned data, partly behind a
 * scripted HTTP server, partly in a temporary database and partly in provider overrides, and its
 * options() points a UiHarness at them. Two tests walk the screens() table with a new rig and
 * harness for each case; the others open one page and check exact texts. The overrides point back
 * into the rig, so a rig is created before its harness and must outlive it. UI changes arrive
 * through the event loop, so checks that follow an action poll for the result.
 */
#include "ui/accessibility_tree.h"
#include "ui/ui_harness.h"

#include "core/network/api_client.h"
#include "core/utils/snack_bar_helper.h"
#include "database/app_database.h"
#include "database/app_database_provider.h"
#include "database/playlist_dao.h"
#include "features/albums/albums_providers.h"
#include "features/artists/artists_providers.h"
#include "features/playlists/data/playlist_repository.h"
#include "features/playlists/playlists_providers.h"
#include "features/tracks/tracks_providers.h"
#include "support/log_capture.h"
#include "support/scripted_http_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <iostream>

using namespace orvo;
using namespace orvo::testing;

namespace {

// A track as the scripted server's JSON carries it. It has the same artist and length as track()
// below, which builds the app's own type for the overrides.
QJsonObject trackRecord(const QString &id, const QString &title)
{
    return {{"track_id", id}, {"title", title}, {"artist", "Night Owls"}, {"duration_ms", 185000}};
}

// The ids ar1 and al1 match the artist and album that A11yRig fills in. The length of 185000 ms is
// 185 s, or 3 min 5 s, which is where the "3:05" in the row names and the seek slider's maximum of
// 185000 come from.
Track track(const QString &id, const QString &title)
{
    Track t;
    t.id = id;
    t.title = title;
    t.artistId = QStringLiteral("ar1");
    t.artistName = QStringLiteral("Night Owls");
    t.albumId = QStringLiteral("al1");
    t.durationMs = 185000;
    return t;
}

// One program with something on every screen: an album with four tracks, its
// artist, a track, a playlist with three tracks, a home feed.
struct A11yRig {
    // The default member initializers below run before this body, so the server, database and
    // repository exist here. Routes can still be added because the harness, which opens the pages,
    // is created after the rig.
    A11yRig()
    {
        // Tracks a, b and c, titled "Song a" to "Song c", serve the playlist, the history and the
        // recommendations alike. The screen table waits for "Song a" on the home page and for
        // playlistRow_a on the playlist page, so changing these ids or titles means changing those
        // waits.
        QJsonArray records;
        for (const char *id : {"a", "b", "c"})
            records.append(trackRecord(id, QStringLiteral("Song %1").arg(id)));
        server.route("GET", "/api/playlists/P/tracks", ScriptedResponse::json(200, records));
        server.route("GET", "/api/history", ScriptedResponse::json(200, records));
        server.route("GET", "/api/recommendations", ScriptedResponse::json(200, records));
        server.route(
            "GET", "/api/playlists",
            ScriptedResponse::json(200, QJsonArray{QJsonObject{{"id", "P"}, {"name", "Mix"}}}));
        // Routes are keyed by method and path, so this is separate from the GET on the same path.
        // Without it a POST would get the server's 404 for unknown routes.
        server.route("POST", "/api/history", ScriptedResponse::json(201, QJsonObject{}));
        // An empty array is a successful answer with nothing in it, unlike the 404 of a path
        // without a route.
        server.route("GET", "/api/context_radio", ScriptedResponse::json(200, QJsonArray{}));
        // The playlist is also put in the local database, under the same id and name as in the
        // server's list, so that both sources agree on it.
        auto row = PlaylistsCompanion::insert("P", "Mix");
        // A fixed time keeps the row the same from run to run.
        row.createdAt = QDateTime::fromSecsSinceEpoch(500);
        row.updatedAt = QDateTime::fromSecsSinceEpoch(500);
        runTask(db->playlistDao().createPlaylist(row));

        album.id = QStringLiteral("al1");
        album.title = QStringLiteral("Glass Orchard");
        album.artistId = QStringLiteral("ar1");
        album.artistName = QStringLiteral("Night Owls");
        album.releaseDate = QStringLiteral("1997-05-21");
        // A track's id is the first word of its title in lower case: "First Light" gives "first",
        // "Fourth Wall" gives "fourth". The location /track/first in the screen table relies on
        // this.
        for (const char *title : {"First Light", "Second Wind", "Third Eye", "Fourth Wall"})
            album.tracks.append(track(QString::fromLatin1(title).section(' ', 0, 0).toLower(),
                                      QString::fromLatin1(title)));
        album.trackCount = int(album.tracks.size());
        artist.id = QStringLiteral("ar1");
        artist.name = QStringLiteral("Night Owls");
        artist.genres = {QStringLiteral("Jazz")};
        // This stores a copy of the album, so it has to come after the album's tracks and count
        // are filled in; later changes to the album would not reach the artist.
        artist.albums = {album};
    }

    // Builds the harness settings for one start page. The detail overrides capture this rig, so it
    // must stay alive and in place for as long as a harness uses them.
    UiOptions options(const QString &location, bool signedIn = true,
                      const QString &language = QStringLiteral("en"))
    {
        UiOptions options;
        options.initialLocation = location;
        options.signedIn = signedIn;
        // The server takes a free port, so its address is known only at run time and is handed to
        // the app as a preference.
        options.preferences = {{"settings_api_base_url", server.baseUrl()},
                               {"app_locale", language}};
        options.overrides = {
            graph::overrideWithValue(playlistRepositoryProvider, repository),
            graph::overrideWithValue(appDatabaseProvider, db),
            graph::overrideWith(albumDetailProvider,
                                [this](graph::Ref, QString) -> QCoro::Task<std::optional<Album>> {
                                    co_return album;
                                }),
            graph::overrideWith(artistDetailProvider,
                                [this](graph::Ref, QString) -> QCoro::Task<std::optional<Artist>> {
                                    co_return artist;
                                }),
            graph::overrideWith(trackDetailProvider,
                                [this](graph::Ref, QString) -> QCoro::Task<std::optional<Track>> {
                                    // The requested id is ignored here, as in the album and artist
                                    // overrides: a detail page shows the rig's data whatever id
                                    // its location names.
                                    co_return album.tracks.first();
                                }),
        };
        return options;
    }

    // Makes the album's first track current, so that the mini player shows.
    static void playAlbum(UiHarness &ui)
    {
        ui.click("albumPlayButton");
        ASSERT_NE(ui.waitFor("miniPlayerTitle"), nullptr);
    }

    // The member order matters. The database file needs the directory's path, and the repository
    // needs both the database and the server's address. Destruction runs in reverse, so the rig
    // lets go of the repository and database before the directory is removed and the server goes.
    ScriptedHttpServer server;
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::forFile(dir.filePath("orvo.db")));
    std::shared_ptr<PlaylistRepository> repository =
        PlaylistRepository::create(db, ApiClient::create(server.baseUrl(), QString()));
    Album album;
    Artist artist;
};

// One row of the table that the two tests over all screens share. The name labels failures, and
// signedIn is false for the login and register pages.
struct ScreenCase {
    const char *name;
    QString location;
    bool signedIn;
    // Brings the screen or sheet up from the location; returns once it shows.
    std::function<void(UiHarness &)> open;
};

// Goes from an album page through the mini player to the full player. An ASSERT that fails in here
// ends just this function, so a caller that depends on the page has to check HasFatalFailure()
// itself.
void openNowPlaying(UiHarness &ui)
{
    A11yRig::playAlbum(ui);
    QQuickItem *title = ui.waitFor("miniPlayerTitle");
    ASSERT_NE(title, nullptr);
    // Once the bar has made room for the mini player.
    ASSERT_TRUE(waitUntil([&] {
        // Scene y grows downwards, so a smaller value means that the title's top edge lies above
        // the navigation bar's. Until then the two may overlap, and a click meant for the title
        // could land on the bar.
        return title->mapToScene(QPointF(0, 0)).y() <
               ui.find("navigationBar")->mapToScene(QPointF(0, 0)).y();
    }));
    ui.click(title);
    ASSERT_NE(ui.waitFor("nowPlayingPage"), nullptr);
    ui.settle();
}

// The table is built on the first call and then shared. Its functions keep no state and act on the
// harness they are given, so the cases don't depend on their order. A new screen needs a start
// location and something to wait for that shows it is up.
const std::vector<ScreenCase> &screens()
{
    static const std::vector<ScreenCase> table = {
        {"login", "/login", false, [](UiHarness &ui) { ui.waitFor("passwordField"); }},
        {"register", "/register", false, [](UiHarness &ui) { ui.waitFor("registerButton"); }},
        {"home", "/home", true, [](UiHarness &ui) { ui.waitForText("Song a"); }},
        {"search", "/search", true, [](UiHarness &ui) { ui.waitFor("searchField"); }},
        {"album", "/album/al1", true, [](UiHarness &ui) { ui.waitFor("albumTrack_3"); }},
        {"artist", "/artist/ar1", true, [](UiHarness &ui) { ui.waitForText("Glass Orchard"); }},
        {"track", "/track/first", true, [](UiHarness &ui) { ui.waitForText("First Light"); }},
        {"library", "/library", true, [](UiHarness &ui) { ui.waitForText("Mix"); }},
        {"playlist", "/playlist/P", true, [](UiHarness &ui) { ui.waitFor("playlistRow_a"); }},
        {"create playlist", "/create-playlist", true, [](UiHarness &ui) { ui.settle(); }},
        {"settings", "/settings", true, [](UiHarness &ui) { ui.waitFor("languageDropdown"); }},
        {"mini player", "/album/al1", true, A11yRig::playAlbum},
        {"now playing", "/album/al1", true, openNowPlaying},
        {"queue sheet", "/album/al1", true,
         [](UiHarness &ui) {
             // The queue button is on the full player, so this case first starts the album and
             // opens that page.
             openNowPlaying(ui);
             ui.click("queueButton");
             ui.waitFor("queueRow0");
             ui.settle();
         }},
        {"track options sheet", "/album/al1", true,
         [](UiHarness &ui) {
             // The button is looked up inside the first row and not in the whole window, so the
             // sheet that opens is the one for "First Light".
             ui.click(ui.waitFor("albumTrack_0")->findChild<QQuickItem *>("trackOptionsButton"));
             ui.waitFor("playNextOption");
         }},
        {"add to playlist sheet", "/album/al1", true,
         [](UiHarness &ui) {
             ui.click(ui.waitFor("albumTrack_0")->findChild<QQuickItem *>("trackOptionsButton"));
             // Once the sheet has risen.
             QQuickItem *option = ui.waitFor("addToPlaylistOption");
             waitUntil([&] {
                 // The option's bottom edge must be within the window before it is clicked. While
                 // the sheet is still rising, the item already exists but may lie below the
                 // visible area.
                 return option->mapToScene(QPointF(0, option->height())).y() <= ui.window->height();
             });
             ui.click(option);
             ui.waitFor("createPlaylistRow");
         }},
        {"edit playlist dialog", "/playlist/P", true,
         [](UiHarness &ui) {
             ui.waitFor("playlistRow_a");
             ui.click("playlistMenuButton");
             ui.click("editPlaylistItem");
             ui.waitFor("publicSwitch");
         }},
        {"delete playlist dialog", "/playlist/P", true,
         [](UiHarness &ui) {
             ui.waitFor("playlistRow_a");
             ui.click("playlistMenuButton");
             ui.click("deletePlaylistItem");
             ui.waitFor("deletePlaylistConfirm");
         }},
    };
    return table;
}

// Every control a listener can reach says what it is and what it does, on
// every screen and sheet.
TEST(Accessibility, EveryInteractiveElementHasARoleAndAName)
{
    for (const ScreenCase &screen : screens()) {
        SCOPED_TRACE(screen.name);
        // The rig is declared before the harness, so it is destroyed after it, and the overrides
        // never outlast the data they point to. A new pair per case also keeps playback and
        // navigation from leaking into the next one.
        A11yRig rig;
        UiHarness ui(rig.options(screen.location, screen.signedIn));
        screen.open(ui);
        ui.settle();
        int total = 0;
        int named = 0;
        for (const Node &node : accessibleNodes(ui.window)) {
            if (!isInteractive(node.iface))
                continue;
            ++total;
            // Qt reports no name for a password field: its label is the description.
            const QAccessible::Text label =
                node.iface->state().passwordEdit ? QAccessible::Description : QAccessible::Name;
            const bool hasName = !node.iface->text(label).trimmed().isEmpty();
            // The bool adds 1 or 0, so the printed line shows how many of the screen's controls
            // have a name. EXPECT is used below so that one nameless control does not hide the
            // others.
            named += hasName;
            EXPECT_NE(node.iface->role(), QAccessible::NoRole) << node.path.toStdString();
            EXPECT_TRUE(hasName) << node.path.toStdString();
        }
        std::cout << "[ a11y     ] " << screen.name << ": " << named << "/" << total
                  << " interactive elements named\n";
        // With no interactive node the loop above would check nothing and pass, so an empty tree
        // has to fail here.
        EXPECT_GT(total, 0);
    }
}

// Every screen and sheet builds whole: a part QML could not make (a
// component that fails to load, a name it cannot resolve) is logged, not shown.
TEST(Screens, EveryScreenAndSheetBuildsWithoutAQmlWarning)
{
    for (const ScreenCase &screen : screens()) {
        SCOPED_TRACE(screen.name);
        A11yRig rig;
        // Capturing starts before the harness is created, because QML warnings can already be
        // logged while the first page loads.
        LogCapture log;
        UiHarness ui(rig.options(screen.location, screen.signedIn));
        screen.open(ui);
        ui.settle();
        // QML messages give their place as file and line, as in "Page.qml:12", so ".qml:" picks
        // them out of the other log lines.
        for (const QString &line : log.lines())
            EXPECT_FALSE(line.contains(".qml:") || line.contains("Component is not ready"))
                << line.toStdString();
    }
}

// A track row reads as one item, "title, artist, duration", inside a list
// that says how many tracks it holds; the page's title is a heading and its
// options buttons say whose options they open.
TEST(Accessibility, AlbumPageReadsItsTitleYearRowsAndOptions)
{
    A11yRig rig;
    UiHarness ui(rig.options("/album/al1"));
    ASSERT_NE(ui.waitFor("albumTrack_3"), nullptr);
    ui.settle();
    QQuickWindow *window = ui.window;

    EXPECT_NE(findNode(window, QAccessible::Heading, "Glass Orchard"), nullptr);
    EXPECT_NE(findNode(window, QAccessible::StaticText, "Album • 1997"), nullptr);
    QAccessibleInterface *row = findNode(ui.window, "albumTrack_0");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    // The row reads title, artist and duration in one string; 185000 ms reads as 3:05.
    EXPECT_EQ(row->text(QAccessible::Name), "First Light, Night Owls, 3:05");
    QAccessibleInterface *list = findNode(ui.window, "albumTracks");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Description), "4 tracks");
    EXPECT_NE(findNode(ui.window, QAccessible::Button, "More options for Fourth Wall"), nullptr);

    // The options sheet is a dialog named after the track.
    ui.click(ui.find("albumTrack_0")->findChild<QQuickItem *>("trackOptionsButton"));
    ASSERT_NE(ui.waitFor("playNextOption"), nullptr);
    // The option can be there before the dialog's accessible node has its name, so the name is
    // polled for.
    EXPECT_TRUE(waitUntil([&] {
        return findNode(ui.window, QAccessible::Dialog, "More options for First Light") != nullptr;
    }));
}

// The transport reads its state: sliders their value and range, toggles
// whether they are on, play/pause what a press would do; in the
// listener's language.
TEST(Accessibility, PlayerControlsExposeValuesAndToggles)
{
    A11yRig rig;
    UiHarness ui(rig.options("/album/al1"));
    openNowPlaying(ui);
    // A failed ASSERT in openNowPlaying() returns from that function alone. This check stops the
    // test as well, before it looks for controls on a page that did not open.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    QAccessibleInterface *seek = findNode(ui.window, "seekSlider");
    ASSERT_NE(seek, nullptr);
    EXPECT_EQ(seek->role(), QAccessible::Slider);
    EXPECT_EQ(seek->text(QAccessible::Name), "Position in track");
    ASSERT_NE(seek->valueInterface(), nullptr);
    EXPECT_EQ(seek->valueInterface()->minimumValue().toDouble(), 0);
    // The slider counts in milliseconds, so its maximum is the track's durationMs.
    EXPECT_EQ(seek->valueInterface()->maximumValue().toDouble(), 185000);
    QAccessibleInterface *volume = findNode(ui.window, "volumeSlider");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->text(QAccessible::Name), "Volume");
    ASSERT_NE(volume->valueInterface(), nullptr);
    EXPECT_EQ(volume->valueInterface()->maximumValue().toDouble(), 1);
    // The expected value is read from the control itself, so the test does not depend on the
    // starting volume.
    EXPECT_EQ(volume->valueInterface()->currentValue().toDouble(),
              ui.find("volumeSlider")->property("value").toDouble());

    // Gives a control's current name and checked state. The node is looked up again on each call,
    // and a missing one gives an empty name and false, so a polling caller simply tries again. The
    // cast to bool gives both branches the same pair type, since the state flags are bit fields of
    // an integer type.
    const auto toggle = [&](const char *objectName) {
        QAccessibleInterface *node = findNode(ui.window, QString::fromLatin1(objectName));
        return node ? std::pair(node->text(QAccessible::Name), bool(node->state().checked))
                    : std::pair(QString(), false);
    };
    EXPECT_TRUE(findNode(ui.window, "shuffleButton")->state().checkable);
    EXPECT_EQ(toggle("shuffleButton"), std::pair(QStringLiteral("Shuffle"), false));
    ui.click("shuffleButton");
    EXPECT_TRUE(waitUntil([&] { return toggle("shuffleButton").second; }));

    // Off, all, one.
    EXPECT_EQ(toggle("repeatButton"), std::pair(QStringLiteral("Repeat"), false));
    // Two of the three modes are checked, so the name tells them apart: off is "Repeat" unchecked,
    // all is "Repeat" checked, and one is "Repeat one" checked.
    ui.click("repeatButton");
    EXPECT_TRUE(waitUntil(
        [&] { return toggle("repeatButton") == std::pair(QStringLiteral("Repeat"), true); }));
    ui.click("repeatButton");
    EXPECT_TRUE(waitUntil(
        [&] { return toggle("repeatButton") == std::pair(QStringLiteral("Repeat one"), true); }));

    EXPECT_EQ(toggle("likeButton").first, "Like");
    EXPECT_TRUE(findNode(ui.window, "likeButton")->state().checkable);
    EXPECT_EQ(toggle("nextButton").first, "Next track");
    EXPECT_EQ(findNode(ui.window, "nowPlayingOptionsButton")->text(QAccessible::Name),
              "More options for First Light");
}

TEST(Accessibility, NamesFollowTheLanguage)
{
    A11yRig rig;
    UiHarness ui(rig.options("/album/al1", true, "fr"));
    A11yRig::playAlbum(ui);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Nodes are found by object name here, which does not change with the language, and then their
    // translated text is compared.
    EXPECT_EQ(findNode(ui.window, "miniNextButton")->text(QAccessible::Name), "Titre suivant");
    // This row's track is the one playing, so the check allows more text after the duration. On
    // the album page without playback the same row is compared for an exact match.
    EXPECT_EQ(findNode(ui.window, "albumTrack_0")
                  ->text(QAccessible::Name)
                  .startsWith("First Light, Night Owls, 3:05"),
              true);
    EXPECT_NE(findNode(ui.window, QAccessible::Button, "Plus d'options pour First Light"), nullptr);
}

// Assistive technologies press controls through their press action, with
// no pointer or key involved.
TEST(Accessibility, PressActionsActivateControls)
{
    A11yRig rig;
    UiHarness ui(rig.options("/album/al1"));
    ASSERT_NE(ui.waitFor("albumTrack_3"), nullptr);
    ui.settle();
    // The ASSERTs return from this lambda and not from the test, so each press is followed by a
    // check of its effect on the player.
    const auto press = [&](QAccessibleInterface *node) {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->actionInterface(), nullptr);
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    press(findNode(ui.window, QAccessible::Button, "Play"));
    ASSERT_NE(ui.waitFor("miniPlayerTitle"), nullptr);
    // The album starts at "First Light", so one step forward gives "Second Wind". Pressing row 3,
    // counted from 0, then jumps to "Fourth Wall".
    press(findNode(ui.window, "miniNextButton"));
    EXPECT_TRUE(waitUntil(
        [&] { return ui.find("miniPlayerTitle")->property("text").toString() == "Second Wind"; }));
    press(findNode(ui.window, "albumTrack_3"));
    EXPECT_TRUE(waitUntil(
        [&] { return ui.find("miniPlayerTitle")->property("text").toString() == "Fourth Wall"; }));
}

// The library's round "+" button is a plain Controls button, whose own press
// action does nothing under the Qt we ship with.
TEST(Accessibility, PressActionOfTheLibraryAddButtonOpensCreatePlaylist)
{
    A11yRig rig;
    UiHarness ui(rig.options("/library"));
    ui.waitForText("Mix");
    ui.settle();
    QAccessibleInterface *add = findNode(ui.window, "libraryAddButton");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(add->actionInterface(), nullptr);
    // The action is called directly on the accessible interface, so a working mouse click would
    // not make this pass. The name field shows that the create page opened.
    add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_NE(ui.waitFor("nameField"), nullptr);
}

// Dialogs are dialogs with their title; a switch says whether it is on.
TEST(Accessibility, DialogsAndSwitches)
{
    A11yRig rig;
    UiHarness ui(rig.options("/playlist/P"));
    ASSERT_NE(ui.waitFor("playlistRow_a"), nullptr);
    ui.click("playlistMenuButton");
    ui.click("editPlaylistItem");
    ASSERT_NE(ui.waitFor("publicSwitch"), nullptr);
    EXPECT_TRUE(waitUntil(
        [&] { return findNode(ui.window, QAccessible::Dialog, "Edit Playlist") != nullptr; }));
    QAccessibleInterface *publicSwitch = findNode(ui.window, "publicSwitch");
    ASSERT_NE(publicSwitch, nullptr);
    EXPECT_EQ(publicSwitch->text(QAccessible::Name), "Public");
    // The switch is compared with its own earlier state, so the test holds whether the playlist
    // starts public or private.
    const bool before = publicSwitch->state().checked;
    ui.click("publicSwitch");
    EXPECT_TRUE(
        waitUntil([&] { return findNode(ui.window, "publicSwitch")->state().checked != before; }));
}

// A snack bar is an alert, so that it is read out when it appears.
TEST(Accessibility, SnackBarIsAnAlert)
{
    A11yRig rig;
    UiHarness ui(rig.options("/settings"));
    ASSERT_NE(ui.waitFor("languageDropdown"), nullptr);
    // The helper is static and is given no window, so the harness and its page have to be up
    // before this call for the message to appear there.
    SnackBarHelper::showSnackBar(QStringLiteral("Copied"));
    EXPECT_TRUE(waitUntil(
        [&] { return findNode(ui.window, QAccessible::AlertMessage, "Copied") != nullptr; }));
}

} // namespace
