#pragma once

#include "core/platform/taskbar_buttons.h"

namespace orvo {

// Platforms without a thumbnail toolbar: the buttons have no effect.
class NoopTaskbarButtons final : public TaskbarButtons {
public:
    void setButtons(QList<TaskbarButton>) override {}
    void attachWindow(QWindow *) override {}
};

} // namespace orvo
