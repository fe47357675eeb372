/*
 * Chooses the taskbar buttons at compile time; off Windows the caller gets an object whose methods
 * do nothing, not null.
 */
#include "core/platform/taskbar_buttons.h"

#include "core/platform/noop_taskbar_buttons.h"
#include "core/platform/windows_taskbar_buttons.h"

namespace orvo {

std::shared_ptr<TaskbarButtons> TaskbarButtons::createForPlatform()
{
#ifdef Q_OS_WIN
    return std::make_shared<WindowsTaskbarButtons>();
#else
    return std::make_shared<NoopTaskbarButtons>();
#endif
}

} // namespace orvo
