#include "features/player/data/mpv_sound_options.h"

#include <QStringList>

#include <algorithm>

namespace orvo {

namespace {

// The loudness normalised sound is levelled to (LUFS), before the preamp.
constexpr double targetLoudness = -16.0;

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
        // EBU R128 as it plays; its true-peak ceiling keeps the raised
        // sound from clipping.
        filters.append(QStringLiteral("loudnorm=I=%1:TP=-1.5:LRA=11")
                           .arg(number(std::clamp(targetLoudness + preamp, -70.0, -5.0))));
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
