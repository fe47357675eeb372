/*
 * Checks how a sound setting travels from the settings page to the store and back to the provider
 * that the rest of the program reads. A test changes the page, lets the event loop run so that the
 * save can finish, then reads the provider of the same scope. One case ends in a saved value, the
 * other in a message to the user with the old value still in force.
 */
#include "core/graph/provider_scope.h"
#include "core/providers/app_providers.h"
#include "core/providers/settings_providers.h"
#include "features/settings/presentation/settings_view_model.h"
#include "support/snack_bar_recorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;

namespace {

struct SoundPage {
    QTemporaryDir dir;
    std::shared_ptr<QSettings> store;
    std::unique_ptr<graph::ProviderScope> scope;
    std::unique_ptr<SettingsViewModel> page;

    // The view model is built without arguments, so the scope with the replaced store is set up
    // first. Destruction runs the other way: the page goes before the scope.
    explicit SoundPage(const QString &storePath)
        : store(std::make_shared<QSettings>(storePath, QSettings::IniFormat)),
          scope(std::make_unique<graph::ProviderScope>(std::vector<graph::Override>{
              graph::overrideWithValue(sharedPreferencesProvider, store)})),
          page(std::make_unique<SettingsViewModel>())
    {
    }
    SoundSettings sound() { return scope->container().read(soundSettingsProvider); }
};

} // namespace

TEST(SettingsSound, AChangeIsSavedAndInForceAlsoWhenThePageClosesAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    SoundPage ui(path);
    ui.page->setEqualiserPreset("vocal");
    ui.page->setEqualiserBand(0, 5);
    // The page is gone before the event loop runs, so the save must not depend on the view model
    // being alive.
    ui.page.reset();
    QCoreApplication::processEvents();

    EXPECT_EQ(ui.sound().equaliserPreset, "custom");
    // Changing band 0 alone turns the preset into "custom", while the other nine gains stay as
    // "vocal" had set them.
    EXPECT_EQ(ui.sound().equaliserGains(), (EqualiserGains{5, -2, -1, 0, 2, 4, 4, 2, 0, -1}));
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("settings_equaliser_gains").toString(),
              "5,-2,-1,0,2,4,4,2,0,-1");
}

TEST(SettingsSound, AFailedSaveIsShownAndChangesNothing)
{
    // A store that cannot be written: its folder would have to be a file.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    orvo::testing::SnackBarRecorder snackBars;
    SoundPage ui(dir.filePath("folder/prefs.ini"));
    QSignalSpy changes(ui.page.get(), &SettingsViewModel::soundChanged);

    ui.page->setNormalisation("album");
    QCoreApplication::processEvents();

    // With nothing saved the setting stays at off, and no change signal goes out for a value that
    // was not stored.
    EXPECT_EQ(ui.sound().normalisation, LoudnessNormalisation::off);
    EXPECT_FALSE(ui.page->normalised());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(snackBars.messages(),
              QStringList{"Exception: Could not save the setting settings_loudness_normalisation"});
}
