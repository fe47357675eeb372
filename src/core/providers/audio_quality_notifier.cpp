/*
 * Loads the stored quality during construction and saves later changes through the shared
 * preference helper.
 */
#include "core/providers/audio_quality_notifier.h"

#include "core/providers/app_providers.h"
#include "core/providers/preference_writes.h"

namespace orvo {

AudioQualityNotifier::AudioQualityNotifier(graph::Ref ref)
    : StateNotifier(kDefault), ref_(std::move(ref))
{
    _load();
}

void AudioQualityNotifier::_load()
{
    const QVariant stored = ref_.read(sharedPreferencesProvider)->value(kKey);
    setState(stored.isValid() ? stored.toString() : kDefault);
}

QCoro::Task<> AudioQualityNotifier::setQuality(QString quality)
{
    // An exception from here leaves the coroutine before setState() and is rethrown to a caller
    // that awaits the task.
    writePreference(*ref_.read(sharedPreferencesProvider), kKey, quality);
    setState(quality);
    co_return;
}

} // namespace orvo
