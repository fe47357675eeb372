/*
 * Checks the app's English and French texts and the rules that pick between them. The first tests
 * call AppLocalizations directly: a locale goes into lookupAppLocalizations, and the returned
 * object is asked for texts by key, by named getter or through its formatting methods. The
 * provider tests then go through a ProviderContainer whose preferences and system languages are
 * overridden, so the chosen language travels from the settings file or from localeProvider to
 * appLocalizationsProvider. A fresh temporary folder for each of those tests keeps a stored
 * language from reaching the next one.
 */
#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/providers/app_providers.h"
#include "core/providers/locale_provider.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_provider.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using Key = AppLocalizations::Key;

namespace {

// Both texts are UTF-8 bytes, so they go through QString::fromUtf8 before a comparison; read as
// Latin-1, the accented French ones would not match.
struct KeyText {
    Key key;
    const char *english;
    const char *french;
};

// One key per screen family, and the ones whose texts are easy to get wrong.
const KeyText kTexts[] = {
    {Key::goodMorning, "Good Morning", "Bonjour"},
    {Key::recentlyPlayed, "Recently Played", "Écoutés récemment"},
    {Key::settingsTitle, "Settings", "Paramètres"},
    {Key::systemDefault, "System Default", "Paramètres système"},
    {Key::streamingQuality, "Streaming & Download Quality",
     "Qualité de streaming et téléchargement"},
    {Key::qualityLowDescription, "Lowest data usage, decent quality",
     "Très faible consommation de données, qualité correcte"},
    {Key::qualityHigh, "Opus 192 kbps (High)", "Opus 192 kbps (Haute)"},
    {Key::signOut, "Sign Out", "Se déconnecter"},
    {Key::viewArtist, "View Artist", "Voir l'artiste"},
    {Key::likedTracks, "Liked Tracks", "Titres likés"},
    {Key::deletePlaylistConfirm, "Are you sure you want to delete this playlist?",
     "Êtes-vous sûr de vouloir supprimer cette playlist ?"},
    {Key::searchHint, "Search tracks, albums, artists...",
     "Rechercher des pistes, albums, artistes..."},
    {Key::unknownArtist, "Unknown Artist", "Artiste inconnu"},
    {Key::moreOptionsFor, "More options for %1", "Plus d'options pour %1"},
    {Key::nextTrack, "Next track", "Titre suivant"},
    {Key::playingState, "playing", "en cours de lecture"},
    {Key::homeTab, "Home", "Accueil"},
    {Key::searchTab, "Search", "Recherche"},
    {Key::libraryTab, "Library", "Bibliothèque"},
    // The same in both languages.
    {Key::english, "English", "English"},
    {Key::albumsLabel, "Albums", "Albums"},
    {Key::playlistsLabel, "Playlists", "Playlists"},
};

TEST(AppLocalizations, TextsOfBothLanguages)
{
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const auto fr = lookupAppLocalizations(QLocale(QStringLiteral("fr")));
    EXPECT_EQ(en->localeName(), "en");
    EXPECT_EQ(fr->localeName(), "fr");
    for (const auto &entry : kTexts) {
        // The loop runs many comparisons from the same two lines, so the trace adds the key's name
        // to a failure message.
        SCOPED_TRACE(AppLocalizations::keyName(entry.key).toStdString());
        EXPECT_EQ(en->text(entry.key), QString::fromUtf8(entry.english));
        EXPECT_EQ(fr->text(entry.key), QString::fromUtf8(entry.french));
    }
    // The named getters are a second way to the same texts, sampled here with one key in each
    // language.
    EXPECT_EQ(en->settingsTitle(), "Settings");
    EXPECT_EQ(fr->libraryTab(), "Bibliothèque");
}

TEST(AppLocalizations, EveryKeyHasATextInEachLanguage)
{
    for (const char *language : {"en", "fr"}) {
        const auto texts = lookupAppLocalizations(QLocale(QString::fromLatin1(language)));
        // The cast from a plain index needs the keys to be numbered from 0 without gaps, with
        // keyCount one past the last. A key added without a text in one of the languages shows up
        // here as an empty string.
        for (int i = 0; i < AppLocalizations::keyCount; ++i) {
            const auto key = Key(i);
            EXPECT_FALSE(texts->text(key).isEmpty())
                << language << " " << AppLocalizations::keyName(key).toStdString();
        }
    }
    EXPECT_EQ(AppLocalizations::keyName(Key::goodMorning), "goodMorning");
    EXPECT_EQ(AppLocalizations::keyName(Key::libraryTab), "libraryTab");
}

TEST(AppLocalizations, TrackCountLabel)
{
    // Regional locales are used on purpose: en_GB and fr_CA must find the plain English and French
    // texts.
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en_GB")));
    const auto fr = lookupAppLocalizations(QLocale(QStringLiteral("fr_CA")));
    // Zero has a wording of its own, 1 takes the singular and larger counts the plural. 120 also
    // shows that the number is written out in full.
    const struct {
        int count;
        const char *english;
        const char *french;
    } cases[] = {{0, "No tracks", "Aucune piste"},
                 {1, "1 track", "1 piste"},
                 {2, "2 tracks", "2 pistes"},
                 {120, "120 tracks", "120 pistes"}};
    for (const auto &c : cases) {
        EXPECT_EQ(en->trackCountLabel(c.count), QString::fromUtf8(c.english));
        EXPECT_EQ(fr->trackCountLabel(c.count), QString::fromUtf8(c.french));
    }
}

TEST(AppLocalizations, LikedTracksPlaylistTakesTheActiveLanguagesName)
{
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    // The liked playlist is recognised by its French name, whatever the active language, and shown
    // under the translated one. A name such as "Road trip" comes back unchanged.
    EXPECT_EQ(en->playlistDisplayName(QStringLiteral("Titres likés")), "Liked Tracks");
    EXPECT_EQ(en->playlistDisplayName(QStringLiteral("Road trip")), "Road trip");
}

TEST(AppLocalizations, UnsupportedLocaleIsAnErrorNamingTheLocaleAsWritten)
{
    EXPECT_FALSE(AppLocalizations::isSupported(QLocale(QStringLiteral("de_DE"))));
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("fr_BE"))));
    // QLocale("de").name() gives "de_DE", because Qt fills in a territory. The message has to say
    // "de" for that input and still "de_CH" for the longer one, so name() alone cannot produce it.
    const struct {
        const char *locale;
        const char *shown;
    } cases[] = {{"de", "de"}, {"de_CH", "de_CH"}, {"es", "es"}};
    for (const auto &c : cases) {
        try {
            lookupAppLocalizations(QLocale(QString::fromLatin1(c.locale)));
            // Reached only when the lookup returned instead of throwing; without it a missing
            // error would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.locale;
        } catch (const UnsupportedLocaleError &error) {
            const std::string message = error.what();
            const std::string expected =
                std::string("AppLocalizations.delegate failed to load unsupported locale \"") +
                c.shown + "\". This is likely an issue with the localizations generation tool.";
            // rfind with position 0 can match only at the start, so this is a prefix test: what()
            // may carry more text after the expected sentence.
            EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
        }
    }
}

TEST(AppLocalizations, LanguageChoice)
{
    // An explicit choice is looked at first, then the system list in its order. With no choice and
    // de-DE, fr-FR, en, German is skipped and French wins although English follows. An unsupported
    // choice goes straight to English, even when the system list holds French.
    const struct {
        std::optional<QLocale> chosen;
        QStringList system;
        const char *expected;
    } cases[] = {
        {std::nullopt, {"de-DE", "de"}, "en"},          // nothing supported: English
        {std::nullopt, {"fr-CA", "en-US"}, "fr"},       // French (Canada) counts as French
        {std::nullopt, {"de-DE", "fr-FR", "en"}, "fr"}, // first supported preference
        {std::nullopt, {}, "en"},
        {QLocale(QStringLiteral("fr")), {"en-US"}, "fr"}, // the choice wins over the system
        {QLocale(QStringLiteral("en")), {"fr-FR"}, "en"},
        {QLocale(QStringLiteral("de")), {"fr-FR"}, "en"}, // an unsupported choice falls back
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppLocalizations::resolveLanguage(c.chosen, c.system), c.expected)
            << c.system.join(',').toStdString();
}

class AppLocalizationsProviderTest : public ::testing::Test {
protected:
    // Builds a container over prefs.ini in the test's folder. Whatever a test wrote to that file
    // beforehand is what the providers find in it.
    std::unique_ptr<graph::ProviderContainer> makeContainer(QStringList system)
    {
        auto store = std::make_shared<QSettings>(dir.filePath("prefs.ini"), QSettings::IniFormat);
        return std::make_unique<graph::ProviderContainer>(std::vector<graph::Override>{
            graph::overrideWithValue(sharedPreferencesProvider, store),
            graph::overrideWithValue(systemLanguagesProvider, system)});
    }

    QTemporaryDir dir;
};

TEST_F(AppLocalizationsProviderTest, StoredFrenchIsInForceFromTheStart)
{
    // The temporary QSettings is destroyed at the end of this statement, which writes the value to
    // disk before the container opens the same file.
    QSettings(dir.filePath("prefs.ini"), QSettings::IniFormat).setValue("app_locale", "fr");
    // German alone would resolve to English, so "fr" below can come only from the stored choice.
    auto container = makeContainer({"de-DE"});
    EXPECT_EQ(container->read(appLocalizationsProvider)->localeName(), "fr");
}

TEST_F(AppLocalizationsProviderTest, SwitchingTheLanguageNotifiesAtOnce)
{
    auto container = makeContainer({"de-DE"});
    std::vector<QString> seen;
    // The final true asks for a call with the current texts at once. That is why two switches
    // leave three entries in seen, the first being the English title from before any switch.
    auto subscription = container->listen(
        appLocalizationsProvider,
        [&](std::shared_ptr<const AppLocalizations> texts) {
            seen.push_back(texts->settingsTitle());
        },
        true);
    runTask(container->readNotifier(localeProvider)->setLocale(QLocale(QStringLiteral("fr"))));
    // Clearing the choice returns to the system languages; de-DE is unsupported, so the title is
    // English again.
    runTask(container->readNotifier(localeProvider)->setLocale(std::nullopt));
    EXPECT_EQ(seen, (std::vector<QString>{"Settings", "Paramètres", "Settings"}));
}

} // namespace
