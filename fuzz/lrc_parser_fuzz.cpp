// libFuzzer entry point for the LRC parser: any text, even invalid UTF-8 or
// a huge single line, must parse without crashing into lines sorted by time.
#include "features/lyrics/domain/lrc_parser.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<orvo::LyricLine> lines = orvo::LrcParser::parse(text);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i - 1].time > lines[i].time)
            std::abort();
    }
    for (const orvo::LyricLine &line : lines) {
        if (line.time.count() < 0 || line.text != line.text.trimmed())
            std::abort();
    }
    return 0;
}
