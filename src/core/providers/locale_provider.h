#pragma once

#include "core/graph/graph.h"
#include "core/providers/locale_notifier.h"

namespace orvo {

// The chosen display language (state: std::optional<QLocale>; nullopt
// follows the system). Change it with readNotifier(localeProvider)->setLocale.
extern const graph::StateNotifierProvider<LocaleNotifier> localeProvider;

} // namespace orvo
