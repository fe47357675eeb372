/*
 * Drives the interface with simulated key presses and checks where the focus goes, whether it can
 * be seen, and what the presses did to the location, the login counts and the stored preferences.
 * A test turns startAt's options into a harness, lets it settle and hands key lists to press;
 * focused, focusedName and focusIndicatorShown then read the window's active focus item. In the
 * two table tests each row gets a harness of its own, so a row starts from its own options and not
 * from where the previous one ended. The tests of covering layers share expectTabGoesRoundInside,
 * which leaves the focus on the last stop, and the now playing test goes on from there.
 */
#include "support/release_answers.h"
#include "support/scripted_http_server.h"
#include "ui/ui_harness.h"

#include <QJsonObject>

using namespace orvo;
using namespace orvo::testing;

namespace {

// Rows append the key that acts on the control reached: tabs(2) << "Space" gives Tab, Tab, Space.
QStringList tabs(int count)
{
    return QStringList(count, QStringLiteral("Tab"));
}

// Key presses as written in the tables: a key name ("Tab", "Backtab",
// "Enter", "Space", "Up", "Down", "Escape") or ":" followed by text to type.
void press(UiHarness &ui, const QStringList &keys)
{
    // Backtab is absent because it also needs the Shift modifier and has its own branch below. A
    // name missing from this table yields the default key value 0, not an error, so a new key name
    // must be added here before a test uses it.
    static const QHash<QString, Qt::Key> named = {
        {"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space},
        {"Escape", Qt::Key_Escape},
        {"Up", Qt::Key_Up},   {"Down", Qt::Key_Down},
    };
    for (const QString &key : keys) {
        // Settling before each entry lets the previous key take effect first, such as a page
        // opened by Enter, so the next key goes to the control that then has the focus. A ":"
        // entry settles once for its whole text, not between its characters.
        ui.settle();
        // The rest of the entry is typed one character at a time through Latin-1; a character
        // outside that set would turn into 0, so the tables must keep to Latin-1 text.
        if (key.startsWith(':'))
            for (const QChar ch : key.mid(1))
                QTest::keyClick(ui.window, ch.toLatin1());
        else if (key == "Backtab")
            QTest::keyClick(ui.window, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(ui.window, named.value(key));
    }
}

// Null while no item has the active focus; the callers that dereference the result or pass it on
// have to allow for that.
QQuickItem *focused(UiHarness &ui)
{
    return ui.window->activeFocusItem();
}

// What a keyboard user sees of the focus: the border of a text field, the
// ring of every other control.
bool focusIndicatorShown(QQuickItem *item)
{
    if (!item)
        return false;
    // A text field is itself the text input, so the border is looked up on its background item. A
    // field without a background counts as showing nothing, and so does a border of zero width or
    // a fully transparent colour.
    if (item->inherits("QQuickTextInput")) {
        auto *background = item->property("background").value<QQuickItem *>();
        auto *border = background ? background->property("border").value<QObject *>() : nullptr;
        return border && border->property("width").toReal() > 0 &&
               border->property("color").value<QColor>().alpha() > 0;
    }
    bool shown = false;
    // The ring may lie at any depth below the control, so the whole subtree is searched. A ring
    // counts only if its control property names this very item; otherwise a focused container
    // would pass on the ring of a control nested inside it.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *child) {
        if (child->objectName() == "focusRing" && child->isVisible() && child->opacity() > 0 &&
            child->property("control").value<QQuickItem *>() == item)
            shown = true;
        for (QQuickItem *grandChild : child->childItems())
            walk(grandChild);
    };
    walk(item);
    return shown;
}

// An empty string means either no focus or a focused item without an object name, so failure
// messages built from it can be blank.
QString focusedName(UiHarness &ui)
{
    QQuickItem *item = focused(ui);
    return item ? item->objectName() : QString();
}

// The preferences are in place before the harness is built, which lets a row start from a stored
// value, even an unknown one such as "bogus" for the quality.
UiOptions startAt(const QString &location, bool signedIn, QVariantMap preferences = {})
{
    UiOptions options;
    options.initialLocation = location;
    options.signedIn = signedIn;
    options.preferences = preferences;
    return options;
}

TEST(Keyboard, FormsAndSettingsWithTheKeyboardAlone)
{
    // Each row holds start options, the keys to press and the state expected afterwards. An empty
    // preference or text skips that check, while the location and both counts are checked for each
    // row.
    const struct {
        const char *name;
        UiOptions options;
        // On the settings screen the first Tab lands on the back button, so n Tabs reach stop n -
        // 1 of the settings row in the tab order test below. 16 Tabs give stop 15, the track
        // change switch, and 17 give stop 16, the sign-out button; a control added before them
        // shifts both numbers.
        QStringList keys;
        // Exact number of login calls, failed ones included: a wrong password still counts 1. A
        // successful registration also expects 1, since it signs the new user in.
        int logins;
        int registrations;
        const char *location;
        const char *preference; // key=value stored afterwards, or empty
        const char *text;       // shown afterwards, or empty
    } cases[] = {
        {"login at once",
         startAt("/home", false),
         {":demo", "Tab", ":secret", "Enter"},
         1,
         0,
         "/home",
         "",
         "Home"},
        {"wrong password",
         startAt("/home", false),
         {":demo", "Tab", ":nope", "Enter"},
         1,
         0,
         "/login",
         "",
         "Invalid username or password"},
        {"Enter in the first field submits",
         startAt("/home", false),
         {":demo", "Enter"},
         1,
         0,
         "/login",
         "",
         "Invalid username or password"},
        {"login button by Space",
         startAt("/home", false),
         {":demo", "Tab", ":secret", "Tab", "Space"},
         1,
         0,
         "/home",
         "",
         ""},
        {"register link by Enter",
         startAt("/home", false),
         {"Tab", "Tab", "Tab", "Enter"},
         0,
         0,
         "/register",
         "",
         "Create an Account"},
        {"register",
         startAt("/register", false),
         {":demo", "Tab", ":secret", "Tab", ":secret", "Enter"},
         1,
         1,
         "/home",
         "",
         ""},
        {"register, Enter in the first field",
         startAt("/register", false),
         {":demo", "Tab", ":secret", "Tab", ":secret", "Backtab", "Backtab", "Enter"},
         1,
         1,
         "/home",
         "",
         ""},
        {"register, Escape in a field goes back",
         startAt("/home", false),
         {"Tab", "Tab", "Tab", "Enter", ":newcomer", "Escape"},
         0,
         0,
         "/login",
         "",
         "Welcome Back"},
        {"register, differing confirmation",
         startAt("/register", false),
         {":newcomer", "Tab", ":a", "Tab", ":b", "Enter"},
         0,
         0,
         "/register",
         "",
         "Passwords do not match"},
        {"language by arrow",
         startAt("/settings", true),
         {"Tab", "Tab", "Down"},
         0,
         0,
         "/settings",
         "app_locale=en",
         "Settings"},
        {"language from the open list",
         startAt("/settings", true),
         {"Tab", "Tab", "Enter", "Down", "Down", "Enter"},
         0,
         0,
         "/settings",
         "app_locale=fr",
         "Paramètres"},
        {"quality down",
         startAt("/settings", true),
         {"Tab", "Tab", "Tab", "Down"},
         0,
         0,
         "/settings",
         "settings_audio_quality=high",
         ""},
        {"quality up",
         startAt("/settings", true),
         {"Tab", "Tab", "Tab", "Up"},
         0,
         0,
         "/settings",
         "settings_audio_quality=low",
         ""},
        {"quality, none stored: first choice by Space",
         startAt("/settings", true, {{"settings_audio_quality", "bogus"}}),
         {"Tab", "Tab", "Tab", "Space"},
         0,
         0,
         "/settings",
         "settings_audio_quality=low",
         ""},
        // Past the sound section: two lists and ten equaliser bands.
        {"track change notices by Space", startAt("/settings", true), tabs(16) << "Space", 0, 0,
         "/settings", "settings_track_change_notice=true", ""},
        // The new router starts again where the program started.
        {"sign out", startAt("/settings", true), tabs(17) << "Enter", 0, 0,
         "/login?from=%2Fsettings", "", "Welcome Back"},
        {"back", startAt("/settings", true), {"Tab", "Space"}, 0, 0, "/home", "", ""},
        {"settings, Escape goes back", startAt("/settings", true), {"Tab", "Tab", "Escape"}, 0, 0,
         "/home", "", ""},
        {"new playlist, Escape in a field goes back", startAt("/create-playlist", true),
         {":mix", "Escape"}, 0, 0, "/library", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui(c.options);
        ui.settle();
        // Typed text goes to whatever has the focus, so a row that begins with ":demo" needs a
        // focused field first. A failure here leaves the whole test, and the remaining rows do not
        // run.
        ASSERT_TRUE(waitUntil([&] { return focused(ui) != nullptr; }));
        press(ui, c.keys);
        EXPECT_TRUE(ui.waitForLocation(c.location)) << ui.location().toStdString();
        // Tests the first character, so an empty string ends the check before any text is looked
        // for.
        if (*c.text) {
            EXPECT_TRUE(ui.waitForText(QString::fromUtf8(c.text)));
        }
        EXPECT_EQ(ui.backend.logins, c.logins);
        EXPECT_EQ(ui.backend.registrations, c.registrations);
        if (*c.preference) {
            // "app_locale=fr" splits into the key app_locale and the value fr. Values are compared
            // as text, which is why a switch is written as "true", and neither part may contain
            // "=" itself.
            const QStringList pair = QString::fromUtf8(c.preference).split('=');
            // The store is polled because the write may finish after the screen has already
            // changed.
            EXPECT_TRUE(waitUntil([&] {
                return ui.storedPreferences().value(pair[0]).toString() == pair[1];
            })) << ui.storedPreferences().value(pair[0]).toString().toStdString();
        }
    }
}

// Tab visits the controls in the order they are seen, top to bottom, and
// comes round again; every stop shows its focus indicator.
TEST(Keyboard, TabOrderFollowsTheScreenWithAVisibleIndicatorAtEveryStop)
{
    // Each list ends with the stop it began with, which is what proves that Tab comes round.
    const struct {
        const char *name;
        UiOptions options;
        QStringList firstSteps; // keys that lead to the screen
        QStringList stops;      // the focused control at start, then after each Tab
    } cases[] = {
        {"login",
         startAt("/home", false),
         {},
         {"usernameField", "passwordField", "loginButton", "registerLink", "usernameField"}},
        {"registration",
         startAt("/home", false),
         {"Tab", "Tab", "Tab", "Enter"},
         {"usernameField", "passwordField", "confirmPasswordField", "registerButton", "loginLink",
          "appBarBack", "usernameField"}},
        {"settings in the shell",
         startAt("/settings", true),
         {"Tab"},
         {"appBarBack",
          "languageDropdown",
          "quality_medium",
          "normalisationDropdown",
          "equaliserPresetDropdown",
          "equaliserBand_0",
          "equaliserBand_1",
          "equaliserBand_2",
          "equaliserBand_3",
          "equaliserBand_4",
          "equaliserBand_5",
          "equaliserBand_6",
          "equaliserBand_7",
          "equaliserBand_8",
          "equaliserBand_9",
          "trackChangeNoticeSwitch",
          "signOutButton",
          "navigationDestination0",
          "navigationDestination1",
          "navigationDestination2",
          "appBarBack"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui(c.options);
        ui.settle();
        ASSERT_TRUE(waitUntil([&] { return focused(ui) != nullptr; }));
        press(ui, c.firstSteps);
        // Stop 0 is checked before any Tab, so a list of n stops takes n - 1 presses: the login
        // row has 5 stops and 4 Tabs. A wrong stop is reported and the walk goes on, so one extra
        // control can fail several stops in a row.
        for (int i = 0; i < c.stops.size(); ++i) {
            if (i > 0)
                press(ui, {"Tab"});
            EXPECT_TRUE(waitUntil([&] { return focusedName(ui) == c.stops[i]; }))
                << "stop " << i << ": " << focusedName(ui).toStdString();
            EXPECT_TRUE(focusIndicatorShown(focused(ui))) << c.stops[i].toStdString();
        }
    }
}

// A hand-drawn button: Enter must do what Space does.
TEST(Keyboard, EnterOnTheLibrarysRoundButtonOpensPlaylistCreation)
{
    UiHarness ui(startAt("/library", true));
    ui.settle();
    ASSERT_NE(ui.waitFor("libraryAddButton"), nullptr);
    // The playlists may still be arriving: Tab until the button has the focus.
    for (int i = 0; i < 6 && focusedName(ui) != "libraryAddButton"; ++i)
        press(ui, {"Tab"});
    // The loop above gives up after six Tabs; this check turns that into a failure that names the
    // control reached instead.
    ASSERT_EQ(focusedName(ui), "libraryAddButton");
    press(ui, {"Enter"});
    EXPECT_TRUE(ui.waitForLocation("/create-playlist")) << ui.location().toStdString();
}

TEST(Keyboard, LanguageSwitchKeepsTheFocusAndRelabelsInPlace)
{
    UiHarness ui(startAt("/settings", true));
    ui.settle();
    press(ui, {"Tab", "Tab"});
    ASSERT_EQ(focusedName(ui), "languageDropdown");
    // Taken before the switch, so that the comparison below can tell the same item with a new
    // label from a new item under the same name.
    QQuickItem *home = ui.find("navigationDestination0");
    // The first Down selects English and the second French, as the arrow and open list rows above
    // also show.
    press(ui, {"Down", "Down"});
    ASSERT_TRUE(ui.waitForText("Paramètres"));
    EXPECT_EQ(focusedName(ui), "languageDropdown");
    EXPECT_TRUE(focusIndicatorShown(focused(ui)));
    // The same destination, relabelled.
    EXPECT_EQ(ui.find("navigationDestination0"), home);
    EXPECT_EQ(home->property("label").toString(), "Accueil");
}

// A failed save leaves the stored choice the only one shown selected.
TEST(Keyboard, FailedQualityChangeLeavesOneChoiceSelected)
{
    UiHarness ui(startAt("/settings", true));
    ui.settle();
    press(ui, {"Tab", "Tab", "Tab"});
    ASSERT_EQ(focusedName(ui), "quality_medium");
    // The preferences file can no longer be written.
    QFile::remove(ui.settingsPath);
    // A directory under the file's name makes every later write to that path fail. mkdir also
    // fails if the file is still there, so this check covers the removal as well.
    ASSERT_TRUE(QDir().mkdir(ui.settingsPath));
    press(ui, {"Down"});
    // The expected outcome is that nothing changes, so there is no condition to wait for; the
    // fixed pause gives a wrong selection time to appear.
    QTest::qWait(50);
    const QStringList rows = {"quality_low", "quality_medium", "quality_high"};
    QStringList selected;
    for (const QString &row : rows) {
        QQuickItem *item = ui.find(row);
        // Two marks are compared: the row's own checked state, and that of a radio button inside
        // it. A radio button marked in an unmarked row would show the user a second choice
        // although the list of selected rows still looked right.
        if (item->property("checked").toBool())
            selected.append(row);
        for (QQuickItem *child : item->findChildren<QQuickItem *>())
            if (child->inherits("QQuickRadioButton") && child->property("checked").toBool() &&
                !item->property("checked").toBool())
                ADD_FAILURE() << "radio of " << row.toStdString() << " marked by itself";
    }
    EXPECT_EQ(selected, QStringList{"quality_medium"});
}

// Tab from the layer's focus round its controls to the first again, then
// Shift+Tab the same way back and round past the first: every stop lies
// inside the layer and shows its ring. Returns the stops in Tab order.
QList<QQuickItem *> expectTabGoesRoundInside(UiHarness &ui, QQuickItem *layer)
{
    // Returns the item reached, which is null when the focus is lost; the checks report that and
    // carry on, and the loop below then stops because a null item is not inside the layer.
    const auto stopInside = [&](const char *key) {
        press(ui, {key});
        QQuickItem *stop = focused(ui);
        EXPECT_TRUE(stop && layer->isAncestorOf(stop))
            << key << " reached " << focusedName(ui).toStdString();
        EXPECT_TRUE(focusIndicatorShown(stop)) << focusedName(ui).toStdString();
        return stop;
    };
    QList<QQuickItem *> stops{stopInside("Tab")};
    // The limit of 30 ends the walk if the focus circles without meeting the first stop again. The
    // first stop is not appended a second time, so the list holds each stop of the round once.
    for (int i = 0; i < 30; ++i) {
        QQuickItem *stop = stopInside("Tab");
        if (stop == stops.first() || !layer->isAncestorOf(stop))
            break;
        stops.append(stop);
    }
    EXPECT_EQ(focused(ui), stops.first()) << "Tab did not come round";
    // Starts with the focus on the first stop and makes one press more than there are stops. With
    // 3 stops, i runs 3, 2, 1, 0 and the expected indexes are 2, 1, 0, 2: the last press goes back
    // past the first stop, and the focus ends on the last one.
    for (qsizetype i = stops.size(); i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stopInside("Backtab"), stops[(i + stops.size() - 1) % stops.size()]);
    }
    return stops;
}

// The now playing screen covers the window: the keys go round its controls
// and never reach the page beneath, nor do they leave a sheet opened over
// it; on closing, the focus goes back to what opened each.
TEST(Keyboard, NowPlayingKeepsTheFocusInsideAndGivesItBackOnClosing)
{
    UiHarness ui(startAt("/settings", true));
    for (const char *id : {"a", "b"}) {
        MediaItem item;
        item.id = id;
        item.title = QStringLiteral("Title ") + id;
        item.extras = {{"url", QStringLiteral("http://127.0.0.1:9/stream/") + id}};
        runTask(ui.container().read(audioHandlerProvider)->addQueueItem(item));
    }
    ASSERT_NE(ui.waitFor("miniPlayerTitle"), nullptr);
    // How many controls come before the mini player depends on the page, so the loop looks for it
    // by name, with 30 Tabs as the limit.
    for (int i = 0; i < 30 && focusedName(ui) != "miniPlayer"; ++i)
        press(ui, {"Tab"});
    ASSERT_EQ(focusedName(ui).toStdString(), "miniPlayer");
    // Kept to check after closing that the focus returned to this item and not merely to one of
    // the same name.
    QQuickItem *miniPlayer = focused(ui);
    press(ui, {"Enter"});
    ASSERT_NE(ui.waitFor("nowPlayingPage"), nullptr);

    const QList<QQuickItem *> stops = expectTabGoesRoundInside(ui, ui.find("nowPlayingScreen"));
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops.first()->objectName().toStdString(), "closeNowPlayingButton");
    EXPECT_EQ(stops.last()->objectName().toStdString(), "shareButton");

    // The walk round the screen ended on its last stop, the share button, so one step back reaches
    // the queue button.
    press(ui, {"Backtab"});
    ASSERT_EQ(focusedName(ui).toStdString(), "queueButton");
    QQuickItem *queueButton = focused(ui);
    press(ui, {"Enter"});
    QQuickItem *sheet = ui.waitFor("queueRow1");
    // Climbs from a row to the item that holds the popup's content, which is the layer the focus
    // must stay in. If the row never appears or no popup encloses it, the climb ends at null and
    // the check below fails.
    while (sheet && !sheet->inherits("QQuickPopupItem"))
        sheet = sheet->parentItem();
    ASSERT_NE(sheet, nullptr);
    expectTabGoesRoundInside(ui, sheet);
    // Escape closes one layer at a time: this one only the sheet, the next one the now playing
    // screen.
    press(ui, {"Escape"});
    EXPECT_TRUE(waitUntil([&] { return focused(ui) == queueButton; }))
        << focusedName(ui).toStdString();

    press(ui, {"Escape"});
    EXPECT_TRUE(waitUntil([&] { return focused(ui) == miniPlayer; }))
        << focusedName(ui).toStdString();
    EXPECT_TRUE(focusIndicatorShown(miniPlayer));
}

// The update dialog's parts are made when it opens; the keys still go round
// them inside the dialog.
TEST(Keyboard, UpdateDialogKeepsTheFocusInside)
{
    // Declared before the harness and so destroyed after it: the interface can reach the server
    // for as long as it exists.
    ScriptedHttpServer server;
    serveLatestRelease(server);
    UiHarness ui(startAt("/home", true, {{"settings_api_base_url", server.baseUrl()}}));
    QQuickItem *dialog = ui.waitFor("laterButton");
    while (dialog && !dialog->inherits("QQuickPopupItem"))
        dialog = dialog->parentItem();
    ASSERT_NE(dialog, nullptr);
    QStringList names;
    for (QQuickItem *stop : expectTabGoesRoundInside(ui, dialog))
        names.append(stop->objectName());
    // Both the order and the number count, so a further focusable part in the dialog fails here.
    EXPECT_EQ(names, QStringList({"laterButton", "updateButton"}));
}

} // namespace
