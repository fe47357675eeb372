/*
 * Finds the line being sung; correct only for lines sorted by time, as LrcParser::parse returns
 * them.
 */
#include "features/lyrics/domain/active_lyric_line.h"

namespace orvo {

int activeLyricLineIndex(const QList<LyricLine> &lines, std::chrono::milliseconds position)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].time <= position)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace orvo
