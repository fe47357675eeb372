/*
 * Tests the preference providers over an INI file in a temporary directory. A graph gets the store
 * as an override, its providers take their first values from it, and calls on their notifiers
 * change both the state and the store. A new graph over the same store stands for the next start
 * of the program, while a store opened anew shows what has been saved. The order of saving and
 * notifying differs between settings and is part of what is tested.
 */
#include "core/async/run_task.h"
#include "core/providers/app_providers.h"
#include "core/providers/locale_provider.h"
#include "core/providers/settings_providers.h"
#include "core/utils/app_config.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    std::shared_ptr<QSettings> openStore()
    {
        return std::make_shared<QSettings>(dir_.filePath("prefs.ini"), QSettings::IniFormat);
    }
    std::unique_ptr<graph::ProviderContainer> makeGraph()
    {
        return std::make_unique<graph::ProviderContainer>(std::vector<graph::Override>{
            graph::overrideWithValue(sharedPreferencesProvider, store_)});
    }

    // Must come before the store, whose initialiser already needs the path. It is also destroyed
    // after it, so the settings can still be written out while the directory exists.
    QTemporaryDir dir_;
    std::shared_ptr<QSettings> store_ = openStore();
};

} // namespace

TEST_F(PreferencesTest, EmptyStoreGivesTheDefaults)
{
    auto graph = makeGraph();
    EXPECT_EQ(graph->read(apiBaseUrlProvider), AppConfig::apiOrigin());
    EXPECT_EQ(graph->read(audioQualityProvider), "medium");
    EXPECT_FALSE(graph->read(localeProvider).has_value());
}

TEST_F(PreferencesTest, StoredValuesAreTakenAsTheyAre)
{
    // Set before the graph is made, because the providers take their first values from the store.
    store_->setValue("settings_api_base_url", "http://10.0.0.2:9000");
    store_->setValue("settings_audio_quality", "lossless");
    store_->setValue("app_locale", "fr");
    auto graph = makeGraph();
    EXPECT_EQ(graph->read(apiBaseUrlProvider), "http://10.0.0.2:9000");
    EXPECT_EQ(graph->read(audioQualityProvider), "lossless");
    ASSERT_TRUE(graph->read(localeProvider).has_value());
    EXPECT_EQ(graph->read(localeProvider)->language(), QLocale::French);
}

TEST_F(PreferencesTest, QualityIsSeenOnlyOnceSaved)
{
    auto graph = makeGraph();
    QVariant storedWhenSeen;
    auto subscription = graph->listen(audioQualityProvider, [&](const QString &) {
        // Read at the moment of the notification and through a second store, so the value shows
        // which of saving and notifying came first.
        storedWhenSeen = openStore()->value("settings_audio_quality");
    });
    runTask(graph->readNotifier(audioQualityProvider)->setQuality("high"));
    EXPECT_EQ(graph->read(audioQualityProvider), "high");
    EXPECT_EQ(storedWhenSeen, "high"); // already on disk when watchers heard of it
}

TEST_F(PreferencesTest, LocaleIsSeenBeforeItIsSaved)
{
    auto graph = makeGraph();
    // A valid placeholder: if the listener were never called, it would stay and the check for an
    // invalid value below would fail.
    QVariant storedWhenSeen = "unset";
    auto subscription = graph->listen(localeProvider, [&](const std::optional<QLocale> &) {
        storedWhenSeen = store_->value("app_locale");
    });
    runTask(
        graph->readNotifier(localeProvider)->setLocale(QLocale(QLocale::French, QLocale::Canada)));
    EXPECT_FALSE(storedWhenSeen.isValid()); // state first, store after
    // Canadian French is saved as its bare language code, without the region.
    EXPECT_EQ(openStore()->value("app_locale"), "fr");
    EXPECT_EQ(graph->read(localeProvider)->language(), QLocale::French);

    // The next start shows French before any screen.
    auto next = makeGraph();
    EXPECT_EQ(next->read(localeProvider)->language(), QLocale::French);
}

TEST_F(PreferencesTest, NullLocaleRemovesTheKey)
{
    store_->setValue("app_locale", "en");
    auto graph = makeGraph();
    runTask(graph->readNotifier(localeProvider)->setLocale(std::nullopt));
    EXPECT_FALSE(graph->read(localeProvider).has_value());
    // Following the system is told by the missing key, not by an empty value.
    EXPECT_FALSE(openStore()->contains("app_locale"));
}

TEST_F(PreferencesTest, LanguageCodeIsCanonical)
{
    // Old and regional codes are reduced to the one Qt uses for the language: iw is the former
    // code of Hebrew, no becomes Bokmål, and the region is dropped after either separator.
    const struct {
        const char *input;
        const char *stored;
    } cases[] = {{"iw", "he"}, {"fr_BE", "fr"}, {"en-GB", "en"}, {"no", "nb"}};
    auto graph = makeGraph();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        runTask(
            graph->readNotifier(localeProvider)->setLocale(QLocale(QString::fromLatin1(c.input))));
        EXPECT_EQ(openStore()->value("app_locale").toString(), c.stored);
    }
}

TEST_F(PreferencesTest, SoundSettingsAreStoredAndComeBack)
{
    {
        // This graph ends with the block, so what the next one shows can only come from the store.
        auto graph = makeGraph();
        EXPECT_EQ(graph->read(soundSettingsProvider), SoundSettings{});
        const auto notifier = graph->readNotifier(soundSettingsProvider);
        runTask(notifier->setNormalisation(LoudnessNormalisation::album));
        runTask(notifier->setPreamp(30)); // beyond the range: kept at its end
        runTask(notifier->setEqualiserPreset("bass_boost"));
        // Moving a band starts the listener's own curve from the preset.
        runTask(notifier->setEqualiserBand(9, -4.5));
        // Choosing a named preset afterwards must not wipe out the listener's own curve.
        runTask(notifier->setEqualiserPreset("vocal"));
    }
    auto graph = makeGraph();
    const SoundSettings restored = graph->read(soundSettingsProvider);
    EXPECT_EQ(restored.normalisation, LoudnessNormalisation::album);
    // The 30 asked for was cut to the upper end of the range, 12 dB.
    EXPECT_EQ(restored.preampDb, 12.0);
    EXPECT_EQ(restored.equaliserPreset, "vocal");
    // The curve is bass_boost with only band 9, the last of ten, changed to -4.5.
    EXPECT_EQ(restored.customGains, (EqualiserGains{6, 5, 4, 2, 0, 0, 0, 0, 0, -4.5}));
    // The preset named custom plays the saved curve, so switching away and back loses nothing.
    runTask(graph->readNotifier(soundSettingsProvider)->setEqualiserPreset("custom"));
    EXPECT_EQ(graph->read(soundSettingsProvider).equaliserGains(), restored.customGains);
}

TEST_F(PreferencesTest, UnreadableSoundSettingsFallBackToOffAndFlat)
{
    // Each value is unusable in its own way: an unknown word, text for a number, an unknown
    // preset, and three gains where ten are needed.
    store_->setValue("settings_loudness_normalisation", "loud");
    store_->setValue("settings_sound_preamp", "lots");
    store_->setValue("settings_equaliser_preset", "disco");
    store_->setValue("settings_equaliser_gains", "1,2,3");
    auto graph = makeGraph();
    EXPECT_EQ(graph->read(soundSettingsProvider), SoundSettings{});
    // An unknown preset asked for changes nothing.
    runTask(graph->readNotifier(soundSettingsProvider)->setEqualiserPreset("disco"));
    EXPECT_EQ(graph->read(soundSettingsProvider).equaliserPreset, "flat");
}
