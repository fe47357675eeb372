#pragma once

#include "core/providers/sound_settings.h"

#include <QByteArray>

namespace orvo {

// The libmpv options that carry the sound settings.
struct MpvSoundOptions {
    QByteArray replaygain;       // "no", "track" or "album"
    QByteArray replaygainPreamp; // dB
    QByteArray af;               // the filter chain; empty: none, the sound untouched

    bool operator==(const MpvSoundOptions &) const = default;
};

// sourceHasGainTags: the playing source carries ReplayGain or R128 gains,
// which libmpv applies itself; without them, a loudness normaliser levels the
// sound as it plays.
MpvSoundOptions mpvSoundOptions(const SoundSettings &settings, bool sourceHasGainTags);

} // namespace orvo
