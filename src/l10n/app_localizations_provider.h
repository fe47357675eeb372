#pragma once

#include "core/graph/graph.h"
#include "l10n/app_localizations.h"

#include <QStringList>

#include <memory>

namespace orvo {

// The system's preferred UI languages, most preferred first ("fr-CA", ...).
extern const graph::Provider<QStringList> systemLanguagesProvider;

// The texts in force: the language of localeProvider, or the system's when
// none is chosen. Rebuilt, and every watcher notified, when it changes.
extern const graph::Provider<std::shared_ptr<const AppLocalizations>> appLocalizationsProvider;

} // namespace orvo
