/*
 * Holds the built-in equaliser curves and converts sound settings to and from the text kept in
 * storage. Reading is lenient: an unknown name or an unreadable curve gives a default instead of
 * an error. The curve in force is looked up by its stored id, so renaming an id in the table would
 * turn a listener's earlier choice into flat.
 */
#include "core/providers/sound_settings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orvo {

const QList<EqualiserPreset> &equaliserPresets()
{
    static const QList<EqualiserPreset> presets{
        {QStringLiteral("flat"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {QStringLiteral("bass_boost"), {6, 5, 4, 2, 0, 0, 0, 0, 0, 0}},
        {QStringLiteral("treble_boost"), {0, 0, 0, 0, 0, 0, 2, 4, 5, 6}},
        {QStringLiteral("vocal"), {-3, -2, -1, 0, 2, 4, 4, 2, 0, -1}},
        {QStringLiteral("loudness"), {6, 4, 2, 0, -1, -1, 0, 2, 4, 5}},
    };
    return presets;
}

EqualiserGains SoundSettings::equaliserGains() const
{
    if (equaliserPreset == customPreset)
        return customGains;
    for (const auto &preset : equaliserPresets()) {
        if (preset.id == equaliserPreset)
            return preset.gains;
    }
    // An id found in no preset falls back to the first entry, so flat has to stay at the head of
    // the table.
    return equaliserPresets().first().gains;
}

QString normalisationName(LoudnessNormalisation normalisation)
{
    switch (normalisation) {
    case LoudnessNormalisation::track:
        return QStringLiteral("track");
    case LoudnessNormalisation::album:
        return QStringLiteral("album");
    case LoudnessNormalisation::off:
        break;
    }
    return QStringLiteral("off");
}

LoudnessNormalisation normalisationFromName(const QString &name)
{
    if (name == QLatin1String("track"))
        return LoudnessNormalisation::track;
    if (name == QLatin1String("album"))
        return LoudnessNormalisation::album;
    return LoudnessNormalisation::off;
}

QString gainsText(const EqualiserGains &gains)
{
    QStringList parts;
    // QString::number keeps six significant digits: 3.14159265 is written as 3.14159.
    for (const double gain : gains)
        parts.append(QString::number(gain));
    return parts.join(u',');
}

EqualiserGains gainsFromText(const QString &text)
{
    const QStringList parts = text.split(u',');
    // An empty text splits into one empty part, so it gives the flat curve too.
    if (parts.size() != static_cast<qsizetype>(EqualiserGains{}.size()))
        return {};
    EqualiserGains gains{};
    for (std::size_t i = 0; i < gains.size(); ++i) {
        bool ok = false;
        const double gain = parts.at(static_cast<qsizetype>(i)).trimmed().toDouble(&ok);
        // Checked before the clamp, because std::clamp would hand NaN straight back. One bad part
        // makes the whole curve flat.
        if (!ok || !std::isfinite(gain))
            return {};
        gains[i] = std::clamp(gain, -soundGainLimitDb, soundGainLimitDb);
    }
    return gains;
}

} // namespace orvo
