/*
 * Declares the English set of texts, which reports "en" as its locale name.
 */
#pragma once

#include "l10n/app_localizations.h"

namespace orvo {

class AppLocalizationsEn : public AppLocalizations {
public:
    AppLocalizationsEn() : AppLocalizations(QStringLiteral("en")) {}

    QString text(Key key) const override;
    QString trackCountLabel(int count) const override;
};

} // namespace orvo
