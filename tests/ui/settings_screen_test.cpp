/*
 * Drives the settings page through a running UI and checks each choice twice: on screen, and in
 * the preferences or secure store behind it. Each test builds its own UiHarness, so nothing stored
 * by one reaches the next. Most begin directly on /settings through onSettings; the last two enter
 * from the home page. Because the UI answers asynchronously, a test first waits for one visible
 * result and then checks the rest directly.
 */
#include "features/player/player_providers.h"
#include "ui/ui_harness.h"

#include <QAccessible>

using namespace orvo;
using namespace orvo::testing;

namespace {

UiOptions onSettings(QVariantMap preferences = {})
{
    // signedIn puts a token in the store before start. Preferences are passed here because the
    // harness writes them to disk before any QML loads.
    UiOptions options;
    options.initialLocation = "/settings";
    options.signedIn = true;
    options.preferences = preferences;
    return options;
}

void chooseLanguage(UiHarness &ui, const QString &value)
{
    // The entry exists under its object name only by value, so "fr" clicks dropdownEntry_fr. The
    // second click waits for that entry to become visible, which covers the time the list needs to
    // open.
    ui.click("languageDropdown");
    ui.click("dropdownEntry_" + value);
}

TEST(SettingsScreen, FrenchSwitchesEveryTextAtOnceAndIsStored)
{
    UiHarness ui(onSettings());
    ASSERT_TRUE(ui.waitForLocation("/settings"));
    ASSERT_TRUE(ui.waitForText("Settings"));
    EXPECT_TRUE(ui.showsText("System Default"));
    EXPECT_TRUE(ui.showsText("Home"));

    chooseLanguage(ui, "fr");
    EXPECT_TRUE(ui.waitForText("Paramètres"));
    // Only the title is waited for. These texts are checked without waiting, so one that changed
    // later than the title would fail here.
    for (const char *text :
         {"Langue", "Français", "Qualité de streaming et téléchargement", "Opus 128 kbps (Moyenne)",
          "Se déconnecter", "Accueil", "Bibliothèque"})
        EXPECT_TRUE(ui.showsText(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(ui.showsText("Sign Out"));
    // English only, in both languages.
    EXPECT_TRUE(ui.showsText("Default Codec: Opus"));
    EXPECT_EQ(ui.storedPreferences().value("app_locale").toString(), "fr");
}

TEST(SettingsScreen, SystemDefaultRemovesTheStoredLanguage)
{
    UiHarness ui(onSettings({{"app_locale", "fr"}}));
    // The French title without any click shows that the stored language is applied at start, so
    // the later switch to English is a real change.
    ASSERT_TRUE(ui.waitForText("Paramètres"));
    chooseLanguage(ui, "system");
    EXPECT_TRUE(ui.waitForText("Settings"));
    // Following the system is stored as a missing key, not as the value "system".
    EXPECT_FALSE(ui.storedPreferences().contains("app_locale"));
}

TEST(SettingsScreen, QualityChoiceIsStoredAndSelected)
{
    // An unknown stored value must leave all three rows unselected instead of falling back to one
    // of them.
    UiHarness ui(onSettings({{"settings_audio_quality", "bogus"}}));
    ASSERT_TRUE(ui.waitForText("Settings"));
    for (const char *row : {"quality_low", "quality_medium", "quality_high"})
        EXPECT_FALSE(ui.waitFor(row)->property("selected").toBool()) << row;

    ui.click("quality_high");
    EXPECT_TRUE(waitUntil([&] { return ui.find("quality_high")->property("selected").toBool(); }));
    EXPECT_EQ(ui.storedPreferences().value("settings_audio_quality").toString(), "high");
}

TEST(SettingsScreen, TrackChangeNoticeIsOffUntilSwitchedOnAndIsStored)
{
    UiHarness ui(onSettings());
    ASSERT_TRUE(ui.waitForText("Track change notifications"));
    EXPECT_FALSE(ui.waitFor("trackChangeNoticeSwitch")->property("checked").toBool());

    ui.click("trackChangeNoticeSwitch");
    // A missing key reads as false, so this keeps waiting until the switch has actually been
    // stored.
    EXPECT_TRUE(waitUntil(
        [&] { return ui.storedPreferences().value("settings_track_change_notice").toBool(); }));
    EXPECT_TRUE(ui.find("trackChangeNoticeSwitch")->property("checked").toBool());

    chooseLanguage(ui, "fr");
    EXPECT_TRUE(ui.waitForText("Notifications de changement de titre"));
}

TEST(SettingsScreen, EqualiserBandsMoveByKeyboardAndReachThePlayer)
{
    UiHarness ui(onSettings({{"settings_equaliser_preset", "bass_boost"}}));
    // Held in a local declared after ui, so it is destroyed before the harness and its graph.
    const Subscription applied = applySoundSettings(ui.container());
    // The cast holds because the harness builds the audio handler on a FakeAudioEngine and this
    // test passes no override of its own.
    auto &engine =
        static_cast<FakeAudioEngine &>(ui.container().read(audioHandlerProvider)->player());
    ASSERT_TRUE(ui.waitForText("Equaliser"));
    EXPECT_EQ(ui.waitFor("equaliserBand_0")->property("value").toDouble(), 6.0);
    EXPECT_EQ(engine.soundSettings().equaliserPreset, "bass_boost");

    QQuickItem *band = ui.waitFor("equaliserBand_5");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(band);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Equaliser 1 kHz");
    band->forceActiveFocus(Qt::TabFocusReason);
    // Keys go to the window, which hands them to the focused item, so focus must have arrived
    // before the first one is sent.
    ASSERT_TRUE(waitUntil([&] { return band->findChild<QQuickItem *>("focusRing")->isVisible(); }));
    QTest::keyClick(ui.window, Qt::Key_Up);
    QTest::keyClick(ui.window, Qt::Key_Up);
    QTest::keyClick(ui.window, Qt::Key_PageUp);

    // The curve becomes the listener's own, from the preset, and plays at once.
    const EqualiserGains expected{6, 5, 4, 2, 0, 5, 0, 0, 0, 0};
    // Only index 5, the band that was moved, differs from the preset's curve; index 0 still has
    // the 6 read at the start.
    ASSERT_TRUE(waitUntil([&] { return engine.soundSettings().equaliserGains() == expected; }));
    EXPECT_EQ(engine.soundSettings().equaliserPreset, "custom");
    EXPECT_EQ(ui.storedPreferences().value("settings_equaliser_preset").toString(), "custom");
    EXPECT_EQ(ui.storedPreferences().value("settings_equaliser_gains").toString(),
              "6,5,4,2,0,5,0,0,0,0");
    EXPECT_EQ(band->property("value").toDouble(), 5.0);

    chooseLanguage(ui, "fr");
    EXPECT_TRUE(ui.waitForText("Égaliseur"));
    EXPECT_TRUE(ui.waitForText("Personnalisé"));
}

TEST(SettingsScreen, NormalisationIsOffUntilChosenAndShowsThePreamp)
{
    UiHarness ui(onSettings({{"settings_loudness_normalisation", "bogus"}}));
    ASSERT_TRUE(ui.waitForText("Loudness normalisation"));
    // find() skips hidden items, so this passes whether the slider is absent or merely invisible.
    EXPECT_EQ(ui.find("preampSlider"), nullptr);

    ui.click("normalisationDropdown");
    ui.click("dropdownEntry_track");
    EXPECT_TRUE(waitUntil([&] {
        return ui.storedPreferences().value("settings_loudness_normalisation").toString() ==
               "track";
    }));
    EXPECT_TRUE(waitUntil([&] { return ui.find("preampSlider")->isVisible(); }));
    EXPECT_TRUE(ui.showsText("Per track"));
}

TEST(SettingsScreen, SignOutLandsOnLogin)
{
    UiOptions options;
    options.signedIn = true;
    UiHarness ui(options);
    ui.click("homeSettingsButton");
    ASSERT_TRUE(ui.waitForLocation("/settings"));
    ui.click("signOutButton");
    EXPECT_TRUE(ui.waitForLocation("/login"));
    EXPECT_TRUE(ui.waitForText("Welcome Back"));
    // Reaching the login page isn't enough: the token must also be gone from the store, or the
    // next start could be signed in again.
    EXPECT_FALSE(ui.store->values.contains("jwt_token"));
}

TEST(SettingsScreen, BackClosesThePage)
{
    UiOptions options;
    options.signedIn = true;
    UiHarness ui(options);
    // Starting on /home gives the back button a page to return to, unlike a start directly on
    // /settings.
    ASSERT_TRUE(ui.waitForLocation("/home"));
    ui.click("homeSettingsButton");
    ASSERT_TRUE(ui.waitForLocation("/settings"));
    ui.click("appBarBack");
    EXPECT_TRUE(ui.waitForLocation("/home"));
}

} // namespace
