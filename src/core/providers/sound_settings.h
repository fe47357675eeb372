#pragma once

#include <QList>
#include <QString>

#include <array>

namespace orvo {

// Levelling the loudness of what plays: off, each track on its own, or each
// album as a whole (tracks keep their loudness relative to one another).
enum class LoudnessNormalisation { off, track, album };

// The gain of each equaliser band in dB, lowest band first.
using EqualiserGains = std::array<double, 10>;

// The centres of the equaliser's ten octave bands, in Hz.
inline constexpr std::array<int, 10> equaliserBandFrequencies{31,   62,   125,  250,  500,
                                                              1000, 2000, 4000, 8000, 16000};
// The range of a band's gain and of the preamp, in dB.
inline constexpr double soundGainLimitDb = 12.0;

struct EqualiserPreset {
    QString id; // stored form: "flat", "bass_boost", ...
    EqualiserGains gains;
};

// Flat first, then Bass boost, Treble boost, Vocal and Loudness.
const QList<EqualiserPreset> &equaliserPresets();

// What the listener chose for the sound; the engine applies it while playing.
struct SoundSettings {
    // The equaliser's choice that is not a preset: the listener's own curve.
    static inline const QString customPreset = QStringLiteral("custom");

    LoudnessNormalisation normalisation = LoudnessNormalisation::off;
    // Added to the normalised level (dB); 0 while normalisation is off.
    double preampDb = 0.0;
    // A preset's id, or customPreset.
    QString equaliserPreset = QStringLiteral("flat");
    // The listener's own curve, kept while a preset is chosen.
    EqualiserGains customGains{};

    // The curve in force: the preset's, or the listener's own.
    EqualiserGains equaliserGains() const;

    bool operator==(const SoundSettings &) const = default;
};

// Stored forms: "off", "track", "album"; anything else reads as off.
QString normalisationName(LoudnessNormalisation normalisation);
LoudnessNormalisation normalisationFromName(const QString &name);
// Ten gains separated by commas ("0,0,3.5,..."); anything else reads as
// flat, and a gain outside the range is brought back into it.
QString gainsText(const EqualiserGains &gains);
EqualiserGains gainsFromText(const QString &text);

} // namespace orvo
