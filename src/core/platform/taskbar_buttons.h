#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWindow;

namespace orvo {

// One button of the window's taskbar entry.
struct TaskbarButton {
    QString icon; // packaged asset, e.g. "assets/icons/play.ico"
    QString tooltip;
    std::function<void()> onClicked;
};

// The playback buttons on the program's taskbar entry (the thumbnail toolbar
// on Windows). Elsewhere there is no such toolbar and nothing is shown.
class TaskbarButtons {
public:
    virtual ~TaskbarButtons() = default;

    // Replaces the buttons shown. Buttons set before a window is attached are
    // shown once it is.
    virtual void setButtons(QList<TaskbarButton> buttons) = 0;
    // The window whose taskbar entry carries the buttons.
    virtual void attachWindow(QWindow *window) = 0;

    // The implementation for the platform the program runs on.
    static std::shared_ptr<TaskbarButtons> createForPlatform();
};

} // namespace orvo
