/*
 * Turns LRC text into timed lines: splits it at line feeds, matches every piece against one tag
 * pattern and sorts the hits by time.
 */
#include "features/lyrics/domain/lrc_parser.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvo {

QList<LyricLine> LrcParser::parse(const QString &lrc)
{
    // ASCII digits only: Qt's \d would also accept other scripts' digits.
    static const QRegularExpression pattern(
        QStringLiteral("\\[([0-9]{2}):([0-9]{2})\\.([0-9]{2,3})\\](.*)"));

    QList<LyricLine> lines;
    if (lrc.isEmpty())
        return lines;
    const auto pieces = QStringView(lrc).split(QLatin1Char('\n'));
    for (const QStringView piece : pieces) {
        // Trimming also drops the carriage return that CRLF text leaves. The pattern is not
        // anchored, so text before the tag is ignored.
        const QRegularExpressionMatch match = pattern.match(piece.trimmed());
        if (!match.hasMatch())
            continue;
        const qint64 minutes = match.capturedView(1).toLongLong();
        const qint64 seconds = match.capturedView(2).toLongLong();
        const QStringView fraction = match.capturedView(3);
        // Two digits are hundredths, three are milliseconds: "[01:02.50]" and "[01:02.500]" both
        // give 60'000 + 2'000 + 500 = 62'500 ms.
        const qint64 millis =
            fraction.size() == 2 ? fraction.toLongLong() * 10 : fraction.toLongLong();
        lines.append(
            LyricLine{std::chrono::milliseconds(minutes * 60'000 + seconds * 1'000 + millis),
                      match.captured(4).trimmed()});
    }
    // Stable: lines sharing a time keep their order in the text.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LyricLine &a, const LyricLine &b) { return a.time < b.time; });
    return lines;
}

} // namespace orvo
