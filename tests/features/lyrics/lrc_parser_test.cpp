/*
 * Feeds LRC texts to the parser and compares the timed lines it returns, from a single table of
 * cases. Lines are compared by time and text, and PrintTo makes a mismatch readable.
 */
#include "features/lyrics/domain/lrc_parser.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace orvo;
using std::chrono::milliseconds;

namespace orvo {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// LyricLine; in the unnamed one below it would not be used.
void PrintTo(const LyricLine &line, std::ostream *os)
{
    *os << line.toString().toStdString();
}
} // namespace orvo

namespace {
LyricLine at(qint64 ms, const char *text)
{
    return LyricLine{milliseconds(ms), QString::fromUtf8(text)};
}
} // namespace

TEST(LrcParser, ReadsTimedLines)
{
    // Two fraction digits are hundredths: 12.34 is 12,000 + 34 * 10 = 12,340 ms. Three are
    // milliseconds: 01:02.345 is 60,000 + 2,000 + 345 = 62,345 ms. After the first valid tag the
    // rest of the line is text, even if it holds another tag. Lines with equal times keep their
    // order, so any sorting has to be stable.
    const struct {
        const char *name;
        const char *lrc;
        QList<LyricLine> expected;
    } cases[] = {
        {"empty input", "", {}},
        {"two-digit fraction is hundredths", "[00:12.34]Hello", {at(12'340, "Hello")}},
        {"three-digit fraction is milliseconds", "[01:02.345]   spaced   ", {at(62'345, "spaced")}},
        {"tag with nothing after it", "[00:05.00]", {at(5'000, "")}},
        {"metadata and fractionless tags are skipped",
         "[ar:Some Artist]\n[ti:Title]\n[00:05]no fraction\n[00:06.50]kept",
         {at(6'500, "kept")}},
        {"lines without tags and blank lines are skipped",
         "plain words\n\n   \n[00:01.00]one",
         {at(1'000, "one")}},
        {"CRLF parses like LF",
         "[00:01.00]one\r\n[00:02.00]two\r\n",
         {at(1'000, "one"), at(2'000, "two")}},
        {"unsorted input comes out sorted",
         "[00:30.00]c\n[00:10.00]a\n[00:20.00]b",
         {at(10'000, "a"), at(20'000, "b"), at(30'000, "c")}},
        {"only the first of several tags counts",
         "[00:01.00][00:31.00]chorus",
         {at(1'000, "[00:31.00]chorus")}},
        {"a tag later in the piece is found", "intro [00:03.10] late", {at(3'100, "late")}},
        {"equal times keep their input order",
         "[00:01.00]first\n[00:01.00]second",
         {at(1'000, "first"), at(1'000, "second")}},
        {"seconds above 59 are taken as they are", "[00:75.00]x", {at(75'000, "x")}},
        {"minutes need exactly two digits", "[1:02.00]a\n[100:02.00]b", {}},
        {"digits of other scripts are not digits", "[\u0660\u0661:02.00]x", {}},
        {"largest time", "[99:99.999]end", {at(99 * 60'000 + 99'999, "end")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LrcParser::parse(QString::fromUtf8(c.lrc)), c.expected);
    }
}
