#pragma once

namespace orvo {

// Whether "Show animations in Windows" is off.
bool windowsAnimationsOff();

} // namespace orvo
