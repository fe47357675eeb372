/*
 * Passes the current texts on to QML: the provider subscription feeds apply, and the getters and
 * formatters read what it stored.
 */
#include "l10n/l10n.h"

#include "core/graph/provider_scope.h"
#include "l10n/app_localizations_provider.h"

#include <QJSEngine>

namespace orvo {

L10n::L10n(QObject *parent) : QObject(parent)
{
    subscription_ = graph::ProviderScope::current().listen(
        appLocalizationsProvider,
        [this](std::shared_ptr<const AppLocalizations> texts) { apply(std::move(texts)); }, true);
}

void L10n::apply(std::shared_ptr<const AppLocalizations> texts)
{
    // The first texts only fill the empty pointer; the signal is for later replacements.
    const bool switched = texts_ != nullptr;
    // Stored before the signal, because bindings read texts_ again while it is being emitted.
    texts_ = std::move(texts);
    if (switched)
        emit languageChanged();
}

QString L10n::formatTrackCount(int count) const
{
    return texts_->trackCountLabel(count);
}

QString L10n::formatPlaylistName(const QString &storedName) const
{
    return texts_->playlistDisplayName(storedName);
}

QJSValue L10n::trackCountLabelFunction()
{
    return method("formatTrackCount");
}

QJSValue L10n::playlistDisplayNameFunction()
{
    return method("formatPlaylistName");
}

// The method as a function value bound to this object.
QJSValue L10n::method(const char *name)
{
    // An object that no QML engine knows has no engine here, and the result is then an undefined
    // value.
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    return engine->toScriptValue(this).property(QString::fromLatin1(name));
}

} // namespace orvo
