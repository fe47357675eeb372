/*
 * Picks the media controls at compile time: MPRIS where Qt D-Bus is compiled in, the media keys on
 * Windows, else an object that ignores its calls, so the caller gets an object on each platform
 * and not null.
 */
#include "core/platform/system_media_controls.h"

#include "core/platform/mpris_media_controls.h"
#include "core/platform/windows_media_controls.h"

namespace orvo {

namespace {
// Platforms whose media controls the program does not publish to.
class NoSystemMediaControls final : public SystemMediaControls {
public:
    void update(const NowPlaying &) override {}
    void seeked(std::chrono::microseconds) override {}
};
} // namespace

std::unique_ptr<SystemMediaControls>
SystemMediaControls::createForPlatform(MediaControlsActions actions)
{
#if defined(QT_DBUS_LIB)
    // The D-Bus test comes first, so it wins if both macros are defined.
    return std::make_unique<MprisMediaControls>(std::move(actions));
#elif defined(Q_OS_WIN)
    return std::make_unique<WindowsMediaControls>(std::move(actions));
#else
    Q_UNUSED(actions);
    return std::make_unique<NoSystemMediaControls>();
#endif
}

} // namespace orvo
