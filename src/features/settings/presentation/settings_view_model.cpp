/*
 * Connects the settings page to the providers that hold each setting. The watchers in the
 * constructor copy provider values into members and choice lists, then signal the page. The
 * setters go the other way: each starts a coroutine that asks a notifier to save, and no member
 * changes until the provider reports a new value. Failures are logged and shown in a snack bar, so
 * a failed save leaves the page's members as the providers last set them.
 */
#include "features/settings/presentation/settings_view_model.h"

#include "core/providers/locale_provider.h"
#include "core/providers/settings_providers.h"
#include "core/router/app_router_provider.h"
#include "core/router/shown_page.h"
#include "core/utils/log_categories.h"
#include "core/utils/snack_bar_helper.h"
#include "features/auth/auth_providers.h"
#include "l10n/app_localizations_provider.h"

#include <QDebug>

namespace orvo {

namespace {
// A failure to save or sign out is shown, never swallowed.
void report(const char *what, const std::exception &error)
{
    qCWarning(settingsLog).noquote() << "[Settings]" << what << error.what();
    SnackBarHelper::_showSnackBar(QStringLiteral("Exception: ") + QString::fromUtf8(error.what()));
}
} // namespace

using Key = AppLocalizations::Key;

// The choice lists are children of this object and exist before the first watch() call, so the
// callbacks can use them whenever they run. The value strings are what the watchers select by and
// must match the stored codes exactly; a code missing here leaves no row selected.
SettingsViewModel::SettingsViewModel(QObject *parent)
    : GraphViewModel(parent),
      languageChoices_(new ChoiceListModel({{QStringLiteral("system"), Key::systemDefault, {}},
                                            {QStringLiteral("en"), Key::english, {}},
                                            {QStringLiteral("fr"), Key::french, {}}},
                                           this)),
      qualityChoices_(new ChoiceListModel(
          {{QStringLiteral("low"), Key::qualityLow, Key::qualityLowDescription},
           {QStringLiteral("medium"), Key::qualityMedium, Key::qualityMediumDescription},
           {QStringLiteral("high"), Key::qualityHigh, Key::qualityHighDescription}},
          this)),
      normalisationChoices_(
          new ChoiceListModel({{QStringLiteral("off"), Key::normalisationOff, {}},
                               {QStringLiteral("track"), Key::normalisationTrack, {}},
                               {QStringLiteral("album"), Key::normalisationAlbum, {}}},
                              this)),
      equaliserPresetChoices_(
          new ChoiceListModel({{QStringLiteral("flat"), Key::presetFlat, {}},
                               {QStringLiteral("bass_boost"), Key::presetBassBoost, {}},
                               {QStringLiteral("treble_boost"), Key::presetTrebleBoost, {}},
                               {QStringLiteral("vocal"), Key::presetVocal, {}},
                               {QStringLiteral("loudness"), Key::presetLoudness, {}},
                               {SoundSettings::customPreset, Key::presetCustom, {}}},
                              this))
{
    watch(appLocalizationsProvider, [this](std::shared_ptr<const AppLocalizations> texts) {
        languageChoices_->setTexts(texts);
        qualityChoices_->setTexts(texts);
        normalisationChoices_->setTexts(texts);
        // The last use may move the pointer; the three lists before it each need their own copy.
        equaliserPresetChoices_->setTexts(std::move(texts));
    });
    watch(soundSettingsProvider, [this](const SoundSettings &sound) {
        // sound_ starts with default settings, so a first value equal to them would be skipped and
        // both lists would stay without a selection. An index of -1 shows that the normalisation
        // list has not been set yet, and lets that first value through.
        if (sound == sound_ && normalisationChoices_->selectedIndex() != -1)
            return;
        sound_ = sound;
        normalisationChoices_->setSelectedValue(normalisationName(sound.normalisation));
        equaliserPresetChoices_->setSelectedValue(sound.equaliserPreset);
        emit soundChanged();
    });
    watch(localeProvider, [this](const std::optional<QLocale> &locale) {
        const QString language =
            locale ? LocaleNotifier::languageCode(*locale) : QStringLiteral("system");
        // language_ starts empty, so even a first "system" differs from it and reaches the list.
        if (language == language_)
            return;
        language_ = language;
        languageChoices_->setSelectedValue(language);
        emit languageChanged();
    });
    watch(audioQualityProvider, [this](const QString &quality) {
        if (quality == audioQuality_)
            return;
        audioQuality_ = quality;
        qualityChoices_->setSelectedValue(quality);
        emit audioQualityChanged();
    });
    watch(trackChangeNoticeProvider, [this](bool enabled) {
        // A first value of false equals the initial member and needs no signal, as the getter
        // already returns it.
        if (enabled == trackChangeNotice_)
            return;
        trackChangeNotice_ = enabled;
        emit trackChangeNoticeChanged();
    });
}

QString SettingsViewModel::version() const
{
    return QStringLiteral(ORVO_VERSION);
}

void SettingsViewModel::setLanguage(const QString &choice)
{
    // The returned task is dropped and the coroutine runs on by itself. It therefore takes its
    // argument by value: a reference to the caller's string could dangle after the first
    // suspension. The other setters rely on the same rule.
    storeLanguage(choice);
}

void SettingsViewModel::setAudioQuality(const QString &quality)
{
    storeAudioQuality(quality);
}

void SettingsViewModel::setTrackChangeNotice(bool enabled)
{
    storeTrackChangeNotice(enabled);
}

void SettingsViewModel::signOut()
{
    signOutAndLeave();
}

QStringList SettingsViewModel::equaliserBands() const
{
    QStringList bands;
    // Integer division makes the kHz label: 31 becomes "31 Hz" and 16000 becomes "16 kHz".
    for (const int hz : equaliserBandFrequencies)
        bands.append(hz < 1000 ? QStringLiteral("%1 Hz").arg(hz)
                               : QStringLiteral("%1 kHz").arg(hz / 1000));
    return bands;
}

QVariantList SettingsViewModel::equaliserGains() const
{
    QVariantList gains;
    for (const double gain : sound_.equaliserGains())
        gains.append(gain);
    return gains;
}

void SettingsViewModel::setNormalisation(const QString &normalisation)
{
    // The name is turned into a mode before the coroutine starts, and the lambda holds that mode
    // by value.
    changeSound([mode = normalisationFromName(normalisation)](SoundSettingsNotifier &notifier) {
        return notifier.setNormalisation(mode);
    });
}

void SettingsViewModel::setPreamp(double db)
{
    changeSound([db](SoundSettingsNotifier &notifier) { return notifier.setPreamp(db); });
}

void SettingsViewModel::setEqualiserPreset(const QString &preset)
{
    changeSound(
        [preset](SoundSettingsNotifier &notifier) { return notifier.setEqualiserPreset(preset); });
}

void SettingsViewModel::setEqualiserBand(int band, double db)
{
    changeSound([band, db](SoundSettingsNotifier &notifier) {
        return notifier.setEqualiserBand(band, db);
    });
}

// Shared path of the four sound setters: each passes a function that picks the notifier call, and
// the waiting and error handling happen here. The function is taken by value so that it and its
// captures live in the coroutine until the save ends.
QCoro::Task<>
SettingsViewModel::changeSound(std::function<QCoro::Task<>(SoundSettingsNotifier &)> change)
{
    // The notifier outlives the page: the change is saved and applied even
    // when the page closes meanwhile; nothing here touches the page after.
    const auto notifier = container().readNotifier(soundSettingsProvider);
    try {
        co_await change(*notifier);
    } catch (const std::exception &error) {
        report("Could not save the sound setting:", error);
    }
}

QCoro::Task<> SettingsViewModel::storeLanguage(QString choice)
{
    const auto notifier = container().readNotifier(localeProvider);
    // No locale stands for "system", and the locale watcher maps it back to that word. "fr"
    // becomes QLocale("fr"), whose language code then selects the French row.
    const std::optional<QLocale> locale =
        choice == QLatin1String("system") ? std::nullopt : std::optional<QLocale>(QLocale(choice));
    try {
        co_await notifier->setLocale(locale);
    } catch (const std::exception &error) {
        report("Could not save the language:", error);
    }
}

QCoro::Task<> SettingsViewModel::storeAudioQuality(QString quality)
{
    const auto notifier = container().readNotifier(audioQualityProvider);
    try {
        // quality is the coroutine's own copy and is not read again, so it can be moved.
        co_await notifier->setQuality(std::move(quality));
    } catch (const std::exception &error) {
        report("Could not save the audio quality:", error);
    }
}

QCoro::Task<> SettingsViewModel::storeTrackChangeNotice(bool enabled)
{
    const auto notifier = container().readNotifier(trackChangeNoticeProvider);
    // The notifier is fetched before the wait, and report() is a free function, so nothing after
    // the wait needs this object.
    try {
        co_await notifier->setEnabled(enabled);
    } catch (const std::exception &error) {
        report("Could not save the notification setting:", error);
    }
}

// Unlike the save coroutines, this one needs the page again after waiting, to navigate. The
// ShownPage is created before the wait and asked afterwards; container() is reached only if it
// says the page is still shown.
QCoro::Task<> SettingsViewModel::signOutAndLeave()
{
    const ShownPage page(this, container());
    const auto notifier = container().readNotifier(authStateProvider);
    try {
        co_await notifier->logout();
    } catch (const std::exception &error) {
        report("Could not sign out:", error);
        // After a failed logout the page stays where it is instead of moving to the login route.
        co_return;
    }
    if (page.stillShown())
        container().read(appRouterProvider)->go(QStringLiteral("/login"));
}

} // namespace orvo
