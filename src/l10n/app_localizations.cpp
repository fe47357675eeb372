/*
 * Picks the language in force and creates the matching set of texts. resolveLanguage answers only
 * with a supported code, so a locale made from its result is one that lookupAppLocalizations
 * accepts; other locales make the lookup throw. A language added to supportedLanguages also needs
 * its own branch in the lookup.
 */
#include "l10n/app_localizations.h"

#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_fr.h"

#include <array>

namespace orvo {

namespace {
// The canonical code of a language ("iw" reads as "he"), as the store keeps it.
QString languageCode(const QLocale &locale)
{
    return QLocale::languageToCode(locale.language());
}

// The locale as written: "de", or "de_CH" when a territory other than the
// language's default one was given.
QString textForm(const QLocale &locale)
{
    return locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_'));
}
} // namespace

QString AppLocalizations::keyName(Key key)
{
#define ORVO_L10N_NAME(key) QStringLiteral(#key),
    // Expanded from the same list as the Key enum, so a key's number is also the index of its
    // name.
    static const std::array<QString, keyCount> names = {ORVO_L10N_KEYS(ORVO_L10N_NAME)};
#undef ORVO_L10N_NAME
    return names.at(std::size_t(key));
}

QString AppLocalizations::playlistDisplayName(const QString &storedName) const
{
    // The comparison is exact: a name that differs even in case is shown as stored.
    return storedName == likedTracksPlaylistName ? likedTracks() : storedName;
}

const QStringList &AppLocalizations::supportedLanguages()
{
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("fr")};
    return languages;
}

bool AppLocalizations::isSupported(const QLocale &locale)
{
    return supportedLanguages().contains(languageCode(locale));
}

QString AppLocalizations::resolveLanguage(const std::optional<QLocale> &chosen,
                                          const QStringList &systemLanguages)
{
    // An unsupported choice goes straight to English without trying the system's languages: a
    // chosen "de" gives "en" even on a French system.
    if (chosen)
        return isSupported(*chosen) ? languageCode(*chosen) : supportedLanguages().first();
    // The first supported entry wins: "de-DE", "fr-CA", "en-US" gives "fr".
    for (const QString &name : systemLanguages) {
        const QLocale locale(name);
        if (isSupported(locale))
            return languageCode(locale);
    }
    return supportedLanguages().first();
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale)
{
    const QString code = languageCode(locale);
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (code == QLatin1String("fr"))
        return std::make_unique<AppLocalizationsFr>();
    throw UnsupportedLocaleError(
        QStringLiteral(
            "AppLocalizations.delegate failed to load unsupported locale \"%1\". This is "
            "likely an issue with the localizations generation tool. Please report the "
            "problem together with the localization generation configuration that was "
            "used.")
            .arg(textForm(locale))
            .toStdString());
}

} // namespace orvo
