#pragma once

#include "core/graph/graph.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvo {

// Whether a desktop notification announces each new track while the window
// is in the background; stored under "settings_track_change_notice", off
// until the listener turns it on.
class TrackChangeNoticeNotifier : public graph::StateNotifier<bool> {
public:
    static inline const QString kKey = QStringLiteral("settings_track_change_notice");

    explicit TrackChangeNoticeNotifier(graph::Ref ref);

    // Persists first; a failed save leaves the state as it was (the error
    // reaches the caller).
    QCoro::Task<> setEnabled(bool enabled);

private:
    graph::Ref ref_;
};

} // namespace orvo
