#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "core/platform/system_media_controls.h"

#include <memory>

namespace orvo {

class MediaKeysWin;

// The keyboard's media keys on Windows. The system's now-playing panel (the
// System Media Transport Controls) is not published: the MinGW headers the
// program is built with do not declare its interfaces.
class WindowsMediaControls final : public SystemMediaControls {
public:
    explicit WindowsMediaControls(MediaControlsActions actions);
    ~WindowsMediaControls() override;

    void update(const NowPlaying &) override {}
    void seeked(std::chrono::microseconds) override {}

private:
    MediaControlsActions actions_;
    std::unique_ptr<MediaKeysWin> keys_;
};

} // namespace orvo

#endif
