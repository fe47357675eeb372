#pragma once

#include "core/graph/graph.h"
#include "core/providers/api_base_url_notifier.h"
#include "core/providers/audio_quality_notifier.h"
#include "core/providers/sound_settings_notifier.h"
#include "core/providers/track_change_notice_notifier.h"

namespace orvo {

// The backend's base URL (state: QString, no trailing slash expected).
extern const graph::StateNotifierProvider<ApiBaseUrlNotifier> apiBaseUrlProvider;
// The audio quality (state: "low", "medium" or "high"); change it with
// readNotifier(audioQualityProvider)->setQuality(...).
extern const graph::StateNotifierProvider<AudioQualityNotifier> audioQualityProvider;
// Loudness normalisation and equaliser (state: SoundSettings), applied to
// the audio engine as they change.
extern const graph::StateNotifierProvider<SoundSettingsNotifier> soundSettingsProvider;
// Whether new tracks are announced on the desktop (state: bool, off by default).
extern const graph::StateNotifierProvider<TrackChangeNoticeNotifier> trackChangeNoticeProvider;

} // namespace orvo
