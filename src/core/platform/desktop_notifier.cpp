#include "core/platform/desktop_notifier.h"

#include "core/platform/freedesktop_notifier.h"

namespace orvo {

namespace {
// Platforms whose notifications the program does not use.
class NoDesktopNotifier final : public DesktopNotifier {
public:
    void showTrackNotice(const TrackNotice &) override {}
};
} // namespace

std::shared_ptr<DesktopNotifier> DesktopNotifier::createForPlatform()
{
#ifdef QT_DBUS_LIB
    return std::make_shared<FreedesktopNotifier>();
#else
    return std::make_shared<NoDesktopNotifier>();
#endif
}

} // namespace orvo
