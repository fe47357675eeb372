#include "features/player/data/mpv_sound_options.h"

#include <QStringList>

#include <cmath>

namespace orvo {

namespace {

// The RMS level (dBFS) the normaliser levels the sound to, before the
// preamp. On pink noise, the spectrum most music has, it is -18 LUFS:
// ReplayGain's reference, the level of tracks with gain tags, so that tracks
// with tags and without play equally loud.
constexpr double targetRmsDb = -19.0;

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

MpvSoundOptions mpvSoundOptions(const SoundSettings &settings, bool sourceHasGainTags)
{
    MpvSoundOptions options;
    const bool normalised = settings.normalisation != LoudnessNormalisation::off;
    const double preamp = normalised ? settings.preampDb : 0.0;
    options.replaygain = normalisationName(settings.normalisation).toUtf8();
    if (!normalised)
        options.replaygain = "no";
    options.replaygainPreamp = number(preamp).toUtf8();

    QStringList filters;
    if (normalised && !sourceHasGainTags) {
        // Levels half-second frames with a gain smoothed over 7.5 s, which is
        // also how far it reads ahead: a track shorter than that passes as it
        // is. It starts from the first frame's own gain (b=1) rather than
        // fading in from unity, and keeps every peak under 0.95 of full scale.
        // loudnorm (EBU R128) keeps more of a track's swings in level but
        // resamples to 192 kHz for its true peaks: some fifty times the CPU
        // and 40 MB more memory.
        filters.append(QStringLiteral("dynaudnorm=f=500:g=15:r=%1:b=1")
                           .arg(number(std::pow(10.0, (targetRmsDb + preamp) / 20.0))));
    }
    const EqualiserGains gains = settings.equaliserGains();
    bool boosted = false;
    for (std::size_t band = 0; band < gains.size(); ++band) {
        // A band left at 0 dB is no filter at all: a flat curve leaves the
        // samples exactly as they are.
        if (gains[band] == 0.0)
            continue;
        boosted = boosted || gains[band] > 0.0;
        // Single precision: the decoded sound is float already, and the
        // default double-precision biquads cost three times the CPU.
        filters.append(QStringLiteral("equalizer=f=%1:t=o:w=1:g=%2:precision=f32")
                           .arg(equaliserBandFrequencies[band])
                           .arg(number(gains[band])));
    }
    // A raised band may push peaks past full scale: a fast peak compressor
    // just below it catches them and leaves everything quieter alone. Not a
    // look-ahead limiter: its delay would be heard as silence each time the
    // chain starts, at every new track and every change of the curve.
    if (boosted)
        filters.append(QStringLiteral(
            "acompressor=threshold=0.89:ratio=20:attack=0.01:release=50:knee=1:detection=peak"));
    if (!filters.isEmpty())
        options.af = QStringLiteral("lavfi=[%1]").arg(filters.join(u',')).toUtf8();
    return options;
}

} // namespace orvo
