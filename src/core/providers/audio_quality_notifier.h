#pragma once

#include "core/graph/graph.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvo {

// The streaming and download quality: "low", "medium" or "high", stored
// under "settings_audio_quality". A stored value is taken as it is.
class AudioQualityNotifier : public graph::StateNotifier<QString> {
public:
    static inline const QString kKey = QStringLiteral("settings_audio_quality");
    static inline const QString kDefault = QStringLiteral("medium");

    explicit AudioQualityNotifier(graph::Ref ref);

    // Persists first; watchers see the new quality only once it is saved, and
    // a failed save leaves the state as it was (the error reaches the caller).
    QCoro::Task<> setQuality(QString quality);

private:
    void _load();

    graph::Ref ref_;
};

} // namespace orvo
