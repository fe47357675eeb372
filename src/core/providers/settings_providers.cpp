/*
 * Defines the settings' notifiers as graph providers. The base URL and audio quality notifiers
 * read the preferences store while being constructed, so start-up must have supplied it before
 * these are first read.
 */
#include "core/providers/settings_providers.h"

namespace orvo {

const graph::StateNotifierProvider<ApiBaseUrlNotifier>
    apiBaseUrlProvider([](graph::Ref &ref) { return std::make_shared<ApiBaseUrlNotifier>(ref); },
                       {.name = "apiBaseUrlProvider"});

// The notifier keeps its own copy of ref, because setQuality() looks up the store again at each
// change.
const graph::StateNotifierProvider<AudioQualityNotifier> audioQualityProvider(
    [](graph::Ref &ref) { return std::make_shared<AudioQualityNotifier>(ref); },
    {.name = "audioQualityProvider"});

const graph::StateNotifierProvider<SoundSettingsNotifier> soundSettingsProvider(
    [](graph::Ref &ref) { return std::make_shared<SoundSettingsNotifier>(ref); },
    {.name = "soundSettingsProvider"});

const graph::StateNotifierProvider<TrackChangeNoticeNotifier> trackChangeNoticeProvider(
    [](graph::Ref &ref) { return std::make_shared<TrackChangeNoticeNotifier>(ref); },
    {.name = "trackChangeNoticeProvider"});

} // namespace orvo
