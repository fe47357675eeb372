#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace orvo {

// A preference that could not be saved.
class PreferenceWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes or removes one preference and flushes the store to disk, so that a
// caller that waits for the write knows it is persisted. Throws
// PreferenceWriteError when the store cannot be saved.
void writePreference(QSettings &store, const QString &key, const QVariant &value);
void removePreference(QSettings &store, const QString &key);

} // namespace orvo
