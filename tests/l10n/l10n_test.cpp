/*
 * Checks the bridge that offers the localized texts to QML. One test walks the meta-object of L10n
 * to see that the keys are notifying properties. The other loads a small QML object whose bindings
 * read L10n, switches the language through localeProvider and compares the bound strings and the
 * number of change signals. The fixture puts the provider scope in place before it prepares the
 * engine, and both live as long as the test.
 */
#include "app/orvo_ui.h"
#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "core/graph/provider_scope.h"
#include "core/providers/app_providers.h"
#include "core/providers/locale_provider.h"
#include "l10n/app_localizations_provider.h"
#include "l10n/l10n.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace orvo;

namespace {

TEST(L10n, EveryKeyIsAPropertyForQml)
{
    for (int i = 0; i < AppLocalizations::keyCount; ++i) {
        const QString key = AppLocalizations::keyName(AppLocalizations::Key(i));
        // A missing property gives -1. QML looks names up at run time, so a key without its
        // property would otherwise surface only when a screen uses it.
        const int index = L10n::staticMetaObject.indexOfProperty(key.toLatin1().constData());
        ASSERT_GE(index, 0) << key.toStdString();
        // Without a notify signal a binding would keep its old text after a language switch.
        EXPECT_TRUE(L10n::staticMetaObject.property(index).hasNotifySignal()) << key.toStdString();
    }
}

// Bindings in QML over plain texts and over the formatted ones follow a
// language switch, each evaluated once per switch.
class L10nInQml : public ::testing::Test {
protected:
    L10nInQml()
    {
        // Preferences start empty and the system language is en-GB, so the QML object first shows
        // English.
        auto store = std::make_shared<QSettings>(dir.filePath("prefs.ini"), QSettings::IniFormat);
        scope = std::make_unique<graph::ProviderScope>(std::vector<graph::Override>{
            graph::overrideWithValue(sharedPreferencesProvider, store),
            graph::overrideWithValue(systemLanguagesProvider, QStringList{"en-GB"})});
        prepareOrvoUi(engine);
    }

    void setLocale(std::optional<QLocale> locale)
    {
        runTask(scope->container().readNotifier(localeProvider)->setLocale(std::move(locale)));
    }

    // Members are destroyed in reverse order: the engine goes first, then the scope, and the
    // folder with the settings file last.
    QTemporaryDir dir;
    std::unique_ptr<graph::ProviderScope> scope;
    QQmlEngine engine;
};

TEST_F(L10nInQml, BindingsFollowASwitchOnce)
{
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Orvo
        QtObject {
            property QtObject texts: L10n
            property string tabs: L10n.homeTab + "|" + L10n.searchTab + "|" + L10n.libraryTab
            property string count: L10n.trackCountLabel(2)
            property string none: L10n.trackCountLabel(0)
            property string liked: L10n.playlistDisplayName("Titres likés")
            property string other: L10n.playlistDisplayName("Road trip")
        })",
                      QUrl("qrc:/test/Texts.qml"));
    std::unique_ptr<QObject> texts(component.create());
    ASSERT_NE(texts, nullptr) << component.errorString().toStdString();
    // The QML object hands out its L10n instance through a property, so the spy below listens to
    // the very object the bindings read.
    auto *l10n = texts->property("texts").value<QObject *>();
    ASSERT_NE(l10n, nullptr);

    const auto shown = [&] {
        return QStringList{texts->property("tabs").toString(), texts->property("count").toString(),
                           texts->property("none").toString(), texts->property("liked").toString(),
                           texts->property("other").toString()};
    };
    EXPECT_EQ(shown(), (QStringList{"Home|Search|Library", "2 tracks", "No tracks", "Liked Tracks",
                                    "Road trip"}));

    // The spies are created after the first evaluation, so they count just the changes caused by
    // the switches.
    QSignalSpy switches(l10n, SIGNAL(languageChanged()));
    QSignalSpy tabs(texts.get(), SIGNAL(tabsChanged()));
    QSignalSpy count(texts.get(), SIGNAL(countChanged()));
    setLocale(QLocale("fr"));
    EXPECT_EQ(shown(), (QStringList{"Accueil|Recherche|Bibliothèque", "2 pistes", "Aucune piste",
                                    "Titres likés", "Road trip"}));
    EXPECT_EQ(switches.count(), 1);
    // A count of 1 for three joined texts shows that the binding ran once for the switch, not once
    // per key.
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(l10n->property("localeName").toString(), "fr");

    // With no stored choice en-GB decides again. The spy's count adds up over both switches, hence
    // 2.
    setLocale(std::nullopt);
    EXPECT_EQ(shown().first(), "Home|Search|Library");
    EXPECT_EQ(switches.count(), 2);
}

} // namespace
