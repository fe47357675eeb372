/*
 * Keeps the display language in the state and in the settings. Loading and setting both go through
 * languageOnly(), so Austrian and Swiss German end up as the same state.
 */
#include "core/providers/locale_notifier.h"

#include "core/providers/preference_writes.h"

namespace orvo {

namespace {
// A locale that names a language only, whatever script or country it had.
QLocale languageOnly(const QLocale &locale)
{
    // QLocale fills in its own default country for the language: de_AT becomes de_DE.
    return QLocale(locale.language());
}
} // namespace

LocaleNotifier::LocaleNotifier(std::shared_ptr<QSettings> store)
    : StateNotifier(std::nullopt), store_(std::move(store))
{
    _loadLocale();
}

void LocaleNotifier::_loadLocale()
{
    const QVariant stored = store_->value(kKey);
    // Without a stored key the state stays std::nullopt, as the constructor set it.
    if (stored.isValid())
        setState(languageOnly(QLocale(stored.toString())));
}

QCoro::Task<> LocaleNotifier::setLocale(std::optional<QLocale> locale)
{
    if (locale)
        locale = languageOnly(*locale);
    // If the write below throws, the new language stays in the state.
    setState(locale);
    if (locale)
        writePreference(*store_, kKey, languageCode(*locale));
    else
        removePreference(*store_, kKey);
    co_return;
}

QString LocaleNotifier::languageCode(const QLocale &locale)
{
    return QLocale::languageToCode(locale.language());
}

} // namespace orvo
