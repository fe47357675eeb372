/*
 * Formats a timed line as text, e.g. "LyricLine(1500ms, Hello)".
 */
#include "features/lyrics/domain/lyric_line.h"

namespace orvo {

QString LyricLine::toString() const
{
    return QStringLiteral("LyricLine(%1ms, %2)").arg(time.count()).arg(text);
}

} // namespace orvo
