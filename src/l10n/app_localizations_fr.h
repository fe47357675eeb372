/*
 * Supplies the French texts by overriding the key lookup and the track count wording of
 * AppLocalizations.
 */
#pragma once

#include "l10n/app_localizations.h"

namespace orvo {

class AppLocalizationsFr : public AppLocalizations {
public:
    AppLocalizationsFr() : AppLocalizations(QStringLiteral("fr")) {}

    QString text(Key key) const override;
    QString trackCountLabel(int count) const override;
};

} // namespace orvo
