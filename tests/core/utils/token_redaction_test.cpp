/*
 * Checks that redactToken empties the value of a token parameter wherever it stands in a text, and
 * keeps the parameter's name and everything around it.
 */
#include "core/utils/token_redaction.h"

#include <gtest/gtest.h>

TEST(TokenRedaction, StripsTheTokenValueAndNothingElse)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    // The name counts only as a whole, so mytoken and x-token keep their values. A value ends at
    // an ampersand, a space or a quote.
    const Case cases[] = {
        {"http://h/stream/1?token=abc.def", "http://h/stream/1?token="},
        {"failed: http://h/s?quality=high&token=abc&x=1 (404)",
         "failed: http://h/s?quality=high&token=&x=1 (404)"},
        {"a?TOKEN=abc b?token=xyz", "a?TOKEN= b?token="},
        {"source was \"http://[::1/s?token=abc\"; query = \"token=abc\"",
         "source was \"http://[::1/s?token=\"; query = \"token=\""},
        {"mytoken=keep x-token=keep, token=gone", "mytoken=keep x-token=keep, token="},
        {"no address at all", "no address at all"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(orvo::redactToken(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
}
