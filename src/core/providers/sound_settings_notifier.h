#pragma once

#include "core/graph/graph.h"
#include "core/providers/sound_settings.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvo {

// Loudness normalisation, its preamp and the equaliser, stored under four
// keys. A stored value that cannot be read falls back to its default
// (normalisation off, preamp 0 dB, the flat preset).
class SoundSettingsNotifier : public graph::StateNotifier<SoundSettings> {
public:
    static inline const QString kNormalisationKey =
        QStringLiteral("settings_loudness_normalisation");
    static inline const QString kPreampKey = QStringLiteral("settings_sound_preamp");
    static inline const QString kPresetKey = QStringLiteral("settings_equaliser_preset");
    static inline const QString kGainsKey = QStringLiteral("settings_equaliser_gains");

    explicit SoundSettingsNotifier(graph::Ref ref);

    // Each persists first; watchers see the change once it is saved, and a
    // failed save leaves the state as it was (the error reaches the caller).
    QCoro::Task<> setNormalisation(LoudnessNormalisation normalisation);
    QCoro::Task<> setPreamp(double db);
    // A preset's id or SoundSettings::customPreset; anything else does nothing.
    QCoro::Task<> setEqualiserPreset(QString preset);
    // Moves one band of the curve in force, which becomes the listener's own.
    QCoro::Task<> setEqualiserBand(int band, double db);

private:
    QCoro::Task<> save(SoundSettings settings);

    graph::Ref ref_;
};

} // namespace orvo
