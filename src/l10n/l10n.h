#pragma once

#include "core/async/subscription.h"
#include "l10n/app_localizations.h"

#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvo {

// The texts in force, for QML: one property per key (L10n.settingsTitle) and
// L10n.localeName, all updated at once when the language changes. Follows
// appLocalizationsProvider of the active provider scope.
class L10n : public QQmlPropertyMap {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit L10n(QObject *parent = nullptr);

    // Not live by themselves: a binding that must follow a language switch
    // also reads L10n.localeName, or takes the text from its view model.
    Q_INVOKABLE QString trackCountLabel(int count) const;
    Q_INVOKABLE QString playlistDisplayName(const QString &storedName) const;

private:
    void apply(std::shared_ptr<const AppLocalizations> texts);

    std::shared_ptr<const AppLocalizations> texts_;
    Subscription subscription_;
};

} // namespace orvo
