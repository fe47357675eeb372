#pragma once

#include "features/lyrics/domain/lyric_line.h"

#include <QList>

#include <chrono>

namespace orvo {

// The index of the line being sung at `position`: the last line whose time
// has come, or -1 before the first line (and without lines). Runs five times a
// second, so it scans backwards without allocating.
int activeLyricLineIndex(const QList<LyricLine> &lines, std::chrono::milliseconds position);

} // namespace orvo
