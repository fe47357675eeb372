#pragma once

#include "core/platform/taskbar_buttons.h"

#include <QStringList>

namespace orvo {

// Taskbar buttons for tests: keeps every set of buttons it was given.
class RecordingTaskbarButtons final : public TaskbarButtons {
public:
    void setButtons(QList<TaskbarButton> buttons) override { sets_.append(std::move(buttons)); }
    void attachWindow(QWindow *window) override { window_ = window; }

    const QList<QList<TaskbarButton>> &sets() const { return sets_; }
    const QList<TaskbarButton> &current() const { return sets_.last(); }
    // "icon|tooltip" of each current button.
    QStringList describe() const;
    // Copied first: the press may replace the buttons.
    void press(int position) const
    {
        const auto onClicked = current().at(position).onClicked;
        onClicked();
    }
    QWindow *window() const { return window_; }

private:
    QList<QList<TaskbarButton>> sets_;
    QWindow *window_ = nullptr;
};

} // namespace orvo
