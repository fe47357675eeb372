/*
 * Asks Windows for its client-area animation setting; a failed query counts as animations being
 * on.
 */
#include "core/theme/reduced_motion_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orvo {

bool windowsAnimationsOff()
{
    BOOL enabled = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0))
        return false;
    return !enabled;
}

} // namespace orvo
