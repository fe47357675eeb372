#pragma once

#include <map>
#include <string>

namespace orvo::standin::text {

// Lower case with the accents of Latin-1 letters removed, for forgiving
// matching of titles and names ("Marées" finds "marees").
std::string fold(const std::string &text);
bool containsFolded(const std::string &haystack, const std::string &needle);
std::string percentDecode(const std::string &text, bool plusIsSpace);
std::string percentEncode(const std::string &text);
// Fields of an application/x-www-form-urlencoded body.
std::map<std::string, std::string> parseForm(const std::string &body);
// Current time, or a time given in seconds since the epoch, as ISO 8601 UTC.
std::string isoTimeNow();
std::string isoTime(long long epochSeconds);

} // namespace orvo::standin::text
