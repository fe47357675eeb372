#include "l10n/l10n.h"

#include "core/graph/provider_scope.h"
#include "l10n/app_localizations_provider.h"

namespace orvo {

L10n::L10n(QObject *parent) : QQmlPropertyMap(this, parent)
{
    subscription_ = graph::ProviderScope::current().listen(
        appLocalizationsProvider,
        [this](std::shared_ptr<const AppLocalizations> texts) { apply(std::move(texts)); }, true);
}

void L10n::apply(std::shared_ptr<const AppLocalizations> texts)
{
    texts_ = std::move(texts);
    for (int i = 0; i < AppLocalizations::keyCount; ++i) {
        const auto key = AppLocalizations::Key(i);
        insert(AppLocalizations::keyName(key), texts_->text(key));
    }
    insert(QStringLiteral("localeName"), texts_->localeName());
}

QString L10n::trackCountLabel(int count) const
{
    return texts_->trackCountLabel(count);
}

QString L10n::playlistDisplayName(const QString &storedName) const
{
    return texts_->playlistDisplayName(storedName);
}

} // namespace orvo
