/*
 * Builds the locale notifier on the preferences store, which start-up must have supplied before
 * this provider is first read.
 */
#include "core/providers/locale_provider.h"

#include "core/providers/app_providers.h"

namespace orvo {

const graph::StateNotifierProvider<LocaleNotifier> localeProvider(
    [](graph::Ref &ref) {
        return std::make_shared<LocaleNotifier>(ref.watch(sharedPreferencesProvider));
    },
    {.name = "localeProvider"});

} // namespace orvo
