/*
 * Reduces the chosen locale and the system's language list to one language, then looks up the
 * texts for it.
 */
#include "l10n/app_localizations_provider.h"

#include "core/providers/locale_provider.h"

namespace orvo {

const graph::Provider<QStringList>
    systemLanguagesProvider([](graph::Ref &) { return QLocale::system().uiLanguages(); },
                            {.name = "systemLanguagesProvider"});

const graph::Provider<std::shared_ptr<const AppLocalizations>> appLocalizationsProvider(
    [](graph::Ref &ref) -> std::shared_ptr<const AppLocalizations> {
        // Both inputs are watched, not just read, so a change in either one builds the texts
        // again.
        const QString language = AppLocalizations::resolveLanguage(
            ref.watch(localeProvider), ref.watch(systemLanguagesProvider));
        return lookupAppLocalizations(QLocale(language));
    },
    {.name = "appLocalizationsProvider"});

} // namespace orvo
