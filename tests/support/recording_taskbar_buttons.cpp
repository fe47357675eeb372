/*
 * Renders the newest button set as text; setButtons() must have been called before.
 */
#include "support/recording_taskbar_buttons.h"

namespace orvo {

QStringList RecordingTaskbarButtons::describe() const
{
    QStringList described;
    for (const auto &button : current())
        described.append(button.icon + u'|' + button.tooltip);
    return described;
}

} // namespace orvo
