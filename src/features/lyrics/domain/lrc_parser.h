#pragma once

#include "features/lyrics/domain/lyric_line.h"

#include <QList>
#include <QString>

namespace orvo {

// Reads LRC text: one line per "[mm:ss.xx]" or "[mm:ss.xxx]" tag, sorted by
// time. Pieces without such a tag (metadata, blank lines) are skipped; only
// the first tag of a piece counts.
class LrcParser {
public:
    static QList<LyricLine> parse(const QString &lrc);
};

} // namespace orvo
