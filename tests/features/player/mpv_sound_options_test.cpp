/*
 * Runs a table of sound settings through mpvSoundOptions and compares the three texts it returns:
 * the ReplayGain mode, its preamp and the audio filter chain. While normalising, a dynaudnorm
 * filter levels the sound if there are no gain tags; with tags the chain stays free of it.
 * Equaliser bands come after the normaliser, and a compressor closes the chain once a band is
 * raised.
 */
#include "features/player/data/mpv_sound_options.h"

#include <gtest/gtest.h>

using orvo::EqualiserGains;
using orvo::LoudnessNormalisation;
using orvo::mpvSoundOptions;
using orvo::SoundSettings;

namespace {

SoundSettings settings(LoudnessNormalisation normalisation, double preamp, QString preset,
                       EqualiserGains custom = {})
{
    SoundSettings result;
    result.normalisation = normalisation;
    result.preampDb = preamp;
    result.equaliserPreset = std::move(preset);
    result.customGains = custom;
    return result;
}

// One row: two inputs, then the three expected texts. The braces in the table fill the members by
// position, so their order here must match the rows.
struct OptionsCase {
    const char *name;
    SoundSettings settings;
    bool gainTags;
    const char *replaygain;
    const char *preamp;
    const char *af;
};

// Has to stand above the table: the rows copy it while the globals are initialised, which runs
// from top to bottom.
const QString custom = SoundSettings::customPreset;
constexpr auto off = LoudnessNormalisation::off;
constexpr auto track = LoudnessNormalisation::track;
constexpr auto album = LoudnessNormalisation::album;

const OptionsCase optionsCases[] = {
    {"all off: the sound is untouched", settings(off, 0, "flat"), false, "no", "0", ""},
    {"the preamp counts only while normalising", settings(off, 6, "flat"), false, "no", "0", ""},
    {"an unknown preset is flat", settings(off, 0, "jazz"), false, "no", "0", ""},
    {"per track without tags: the normaliser", settings(track, 0, "flat"), false, "track", "0",
     "lavfi=[dynaudnorm=f=500:g=15:r=0.112202:b=1]"},
    {"per album with tags: libmpv applies them", settings(album, 0, "flat"), true, "album", "0",
     ""},
    {"the preamp raises the normaliser's target", settings(track, 4, "flat"), false, "track", "4",
     "lavfi=[dynaudnorm=f=500:g=15:r=0.177828:b=1]"},
    {"the preamp goes to ReplayGain with tags", settings(track, -3.5, "flat"), true, "track",
     "-3.5", ""},
    {"the highest preamp keeps the target under full scale", settings(track, 12, "flat"), false,
     "track", "12", "lavfi=[dynaudnorm=f=500:g=15:r=0.446684:b=1]"},
    {"a cut alone needs no limiter", settings(off, 0, custom, {0, 0, 0, 0, 0, -6, 0, 0, 0, 0}),
     false, "no", "0", "lavfi=[equalizer=f=1000:t=o:w=1:g=-6:precision=f32]"},
    {"a boost is followed by the limiter",
     settings(off, 0, custom, {12, 0, 0, 0, 0, 0, 0, 0, 0, 1.5}), false, "no", "0",
     "lavfi=[equalizer=f=31:t=o:w=1:g=12:precision=f32,equalizer=f=16000:t=o:w=1:g=1.5:precision="
     "f32,"
     "acompressor=threshold=0.89:ratio=20:attack=0.01:release=50:knee=1:detection=peak]"},
    {"a preset: only its raised and lowered bands", settings(off, 0, "treble_boost"), false, "no",
     "0",
     "lavfi=[equalizer=f=2000:t=o:w=1:g=2:precision=f32,equalizer=f=4000:t=o:w=1:g=4:precision=f32,"
     "equalizer=f=8000:t=o:w=1:g=5:precision=f32,equalizer=f=16000:t=o:w=1:g=6:precision=f32,"
     "acompressor=threshold=0.89:ratio=20:attack=0.01:release=50:knee=1:detection=peak]"},
    {"a preset wins over the kept curve", settings(off, 0, "flat", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}),
     false, "no", "0", ""},
    {"normaliser first, then the curve",
     settings(track, 0, custom, {0, 0, 0, 0, 0, 0, 0, 0, 0, -2}), false, "track", "0",
     "lavfi=[dynaudnorm=f=500:g=15:r=0.112202:b=1,equalizer=f=16000:t=o:w=1:g=-2:"
     "precision=f32]"},
};

} // namespace

TEST(MpvSoundOptions, FilterChainAndReplayGainFollowTheSettings)
{
    for (const auto &c : optionsCases) {
        // The rows share one test, so the trace puts the row's name into a failure.
        SCOPED_TRACE(c.name);
        const auto options = mpvSoundOptions(c.settings, c.gainTags);
        EXPECT_EQ(options.replaygain, c.replaygain);
        EXPECT_EQ(options.replaygainPreamp, c.preamp);
        EXPECT_EQ(options.af, c.af);
    }
}
