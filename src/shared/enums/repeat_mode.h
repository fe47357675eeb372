#pragma once

#include <QString>

namespace orvo {

// The listener's repeat setting, in the order the controls cycle through it.
enum class RepeatMode { off, all, one };

// "RepeatMode.off", "RepeatMode.all" or "RepeatMode.one".
inline QString toString(RepeatMode mode)
{
    switch (mode) {
    case RepeatMode::off:
        return QStringLiteral("RepeatMode.off");
    case RepeatMode::all:
        return QStringLiteral("RepeatMode.all");
    case RepeatMode::one:
        return QStringLiteral("RepeatMode.one");
    }
    return {};
}

} // namespace orvo
