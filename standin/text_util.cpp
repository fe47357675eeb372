/*
 * Converts text for searching, web requests and timestamps. Search folds case and accents on both
 * sides, so the two are compared in the same form. Form parsing splits the raw body first and
 * decodes the pieces afterwards. The functions work on bytes and keep no state between calls.
 */
#include "text_util.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace orvo::standin::text {

namespace {

// Two-byte UTF-8 sequences of accented Latin letters mapped to plain ASCII.
char foldLatin1(unsigned char second, bool &handled)
{
    handled = true;
    static const char table[64] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i',
                                   'i', 'i', 'i', 'd', 'n', 'o', 'o', 'o', 'o', 'o', 'x', 'o', 'u',
                                   'u', 'u', 'u', 'y', 'p', 's', 'a', 'a', 'a', 'a', 'a', 'a', 'a',
                                   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', 'd', 'n', 'o', 'o',
                                   'o', 'o', 'o', '/', 'o', 'u', 'u', 'u', 'u', 'y', 'p', 'y'};
    // The 64 continuation bytes map straight to table slots: 0xa9, the second byte of "é", gives
    // slot 41, which holds 'e'. For other bytes handled turns false, which marks the returned 0 as
    // no result.
    if (second >= 0x80 && second <= 0xbf)
        return table[second - 0x80];
    handled = false;
    return 0;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Lowers ASCII letters and replaces accented Latin-1 letters, so "Été" (5 bytes) becomes "ete" (3
// bytes). Positions in the result therefore do not match positions in the input.
std::string fold(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // 0xc3 0x80..0xbf covers U+00C0..U+00FF.
        if (c == 0xc3 && i + 1 < text.size()) {
            bool handled = false;
            const char plain = foldLatin1(static_cast<unsigned char>(text[i + 1]), handled);
            if (handled) {
                out.push_back(plain);
                // The pair's second byte is used up as well; left in place, it would be copied as
                // a stray byte.
                ++i;
                continue;
            }
        }
        // Bytes from 0x80 up are copied unchanged, which keeps other UTF-8 sequences whole.
        out.push_back(c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c));
    }
    return out;
}

// An empty needle is found in every text.
bool containsFolded(const std::string &haystack, const std::string &needle)
{
    return fold(haystack).find(fold(needle)) != std::string::npos;
}

std::string percentDecode(const std::string &text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%'. "%2F" gives 2 * 16 + 15 = 47, a slash, while a
        // cut-off "%2" or a non-hex "%zz" is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

std::string percentEncode(const std::string &text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Works byte by byte: "é" becomes "%C3%A9", and a space becomes "%20", not '+'. The
        // unsigned loop variable keeps the argument of isalnum in its valid range.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0f]);
        }
    }
    return out;
}

std::map<std::string, std::string> parseForm(const std::string &body)
{
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // The last piece ends at body.size(), which moves start one past it and stops the loop. An
    // empty body takes one pass and adds nothing.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            // Decoding after the split lets "%26" and "%3D" stand for '&' and '=' inside a value.
            // Without a '=', eq is npos and the whole pair becomes the key, with an empty value.
            const std::string key = percentDecode(pair.substr(0, eq), true);
            const std::string value =
                eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1), true);
            // emplace does not overwrite, so the first of several equal keys wins: "a=1&a=2" gives
            // "1".
            fields.emplace(key, value);
        }
        start = end + 1;
    }
    return fields;
}

std::string isoTime(long long epochSeconds)
{
    const std::time_t time = static_cast<std::time_t>(epochSeconds);
    std::tm utc{};
    // Fills the local struct instead of the static one that gmtime shares between threads. An
    // input of 0 ends up as "1970-01-01T00:00:00Z".
    gmtime_r(&time, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

std::string isoTimeNow()
{
    using namespace std::chrono;
    // Fractions of a second are cut off, not rounded.
    return isoTime(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace orvo::standin::text
