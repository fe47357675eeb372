/*
 * Loads the sound settings from the preferences into the notifier's state and writes changes back.
 * Each setter copies the current state, alters the copy and hands it to save(), which stores the
 * fields that differ and then publishes the copy. Gains and preset ids are checked on loading and
 * in the setters, so save() takes them as they come.
 */
#include "core/providers/sound_settings_notifier.h"

#include "core/providers/app_providers.h"
#include "core/providers/preference_writes.h"

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

// Accepts the custom id as well, so it covers every value equaliserPreset may take.
bool isPreset(const QString &id)
{
    return id == SoundSettings::customPreset ||
           std::any_of(equaliserPresets().begin(), equaliserPresets().end(),
                       [&](const EqualiserPreset &preset) { return preset.id == id; });
}

double clampedGain(double db)
{
    // 12.5 becomes 12, while NaN and the infinities become 0.
    return std::isfinite(db) ? std::clamp(db, -soundGainLimitDb, soundGainLimitDb) : 0.0;
}

} // namespace

SoundSettingsNotifier::SoundSettingsNotifier(graph::Ref ref)
    : StateNotifier(SoundSettings{}), ref_(std::move(ref))
{
    const QSettings &store = *ref_.read(sharedPreferencesProvider);
    SoundSettings settings;
    settings.normalisation = normalisationFromName(store.value(kNormalisationKey).toString());
    bool ok = false;
    const double preamp = store.value(kPreampKey).toDouble(&ok);
    settings.preampDb = ok ? clampedGain(preamp) : 0.0;
    const QString preset = store.value(kPresetKey).toString();
    if (isPreset(preset))
        settings.equaliserPreset = preset;
    settings.customGains = gainsFromText(store.value(kGainsKey).toString());
    setState(settings);
}

QCoro::Task<> SoundSettingsNotifier::setNormalisation(LoudnessNormalisation normalisation)
{
    SoundSettings next = state();
    next.normalisation = normalisation;
    co_await save(std::move(next));
}

QCoro::Task<> SoundSettingsNotifier::setPreamp(double db)
{
    SoundSettings next = state();
    next.preampDb = clampedGain(db);
    co_await save(std::move(next));
}

QCoro::Task<> SoundSettingsNotifier::setEqualiserPreset(QString preset)
{
    if (!isPreset(preset))
        co_return;
    // customGains is left alone, so choosing custom again brings the listener's curve back.
    SoundSettings next = state();
    next.equaliserPreset = std::move(preset);
    co_await save(std::move(next));
}

QCoro::Task<> SoundSettingsNotifier::setEqualiserBand(int band, double db)
{
    SoundSettings next = state();
    if (band < 0 || band >= static_cast<int>(next.customGains.size()))
        co_return;
    // Moving a band of a preset starts the listener's curve from that preset.
    next.customGains = next.equaliserGains();
    next.customGains[static_cast<std::size_t>(band)] = clampedGain(db);
    // Has to follow the copy above: with custom already set, equaliserGains() would return the old
    // customGains. Setting band 0 of bass_boost to 3 gives 3, 5, 4, 2, then zeros.
    next.equaliserPreset = SoundSettings::customPreset;
    co_await save(std::move(next));
}

QCoro::Task<> SoundSettingsNotifier::save(SoundSettings settings)
{
    // Only what changed: each write waits for the disk.
    QSettings &store = *ref_.read(sharedPreferencesProvider);
    const SoundSettings &now = state();
    // Also written when the key is absent, so a first preamp change on an empty store saves "off"
    // too.
    if (settings.normalisation != now.normalisation || !store.contains(kNormalisationKey))
        writePreference(store, kNormalisationKey, normalisationName(settings.normalisation));
    if (settings.preampDb != now.preampDb)
        writePreference(store, kPreampKey, settings.preampDb);
    if (settings.equaliserPreset != now.equaliserPreset)
        writePreference(store, kPresetKey, settings.equaliserPreset);
    if (settings.customGains != now.customGains)
        writePreference(store, kGainsKey, gainsText(settings.customGains));
    // Comes last: the comparisons above need the old state, and an exception from a write leaves
    // that state in place.
    setState(std::move(settings));
    co_return;
}

} // namespace orvo
