/*
 * Follows a change to a setting with a sync, and turns a failed one into an exception naming the
 * key.
 */
#include "core/providers/preference_writes.h"

namespace orvo {

namespace {
void flush(QSettings &store, const QString &key)
{
    // The change may still be in memory only, so status() is asked after the sync.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw PreferenceWriteError("Could not save the setting " + key.toStdString());
}
} // namespace

void writePreference(QSettings &store, const QString &key, const QVariant &value)
{
    store.setValue(key, value);
    flush(store, key);
}

void removePreference(QSettings &store, const QString &key)
{
    store.remove(key);
    flush(store, key);
}

} // namespace orvo
