/*
 * Settles the backend's base URL during construction: the state starts empty and _load() replaces
 * it before the constructor returns.
 */
#include "core/providers/api_base_url_notifier.h"

#include "core/providers/app_providers.h"
#include "core/utils/app_config.h"

namespace orvo {

ApiBaseUrlNotifier::ApiBaseUrlNotifier(graph::Ref ref)
    : StateNotifier(QString()), ref_(std::move(ref))
{
    _load();
}

void ApiBaseUrlNotifier::_load()
{
    const auto store = ref_.read(sharedPreferencesProvider);
    const QVariant stored = store->value(kKey);
    // Only a missing key gives the default; a stored empty string is used as it is.
    setState(stored.isValid() ? stored.toString() : _default());
}

QString ApiBaseUrlNotifier::_default()
{
    return AppConfig::apiOrigin();
}

} // namespace orvo
