#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace orvo {

// The track a notice announces.
struct TrackNotice {
    QString title;
    QString artist;
    // A local file or a web address; empty without a cover.
    QUrl cover;

    bool operator==(const TrackNotice &) const = default;
};

// The desktop's notifications (freedesktop Notifications on Linux).
// Elsewhere nothing is shown.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;

    // Shows the notice, replacing the previous one; never waits, never fails
    // towards the caller.
    virtual void showTrackNotice(const TrackNotice &notice) = 0;

    // The implementation for the platform the program runs on.
    static std::shared_ptr<DesktopNotifier> createForPlatform();
};

} // namespace orvo
