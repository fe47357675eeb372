/*
 * Compares two certificate subjects as sets of attributes rather than as text. Each is cut at its
 * separators, every part becomes a key and a value, and the sorted lists must be equal. Keys
 * compare without regard to case, values exactly.
 */
#include "core/platform/certificate_subject.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <utility>
#include <vector>

namespace orvo {

namespace {

using Attribute = std::pair<std::wstring, std::wstring>;

std::wstring trimmed(const std::wstring &text)
{
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// "KEY=value" with the key in upper case and a quoted value unquoted; nothing
// when the part is not of that form.
std::optional<Attribute> attributeOf(const std::wstring &part)
{
    // Only the first equals sign splits, so "CN=a=b" gives the key CN and the value a=b.
    const auto equals = part.find(L'=');
    if (equals == std::wstring::npos)
        return std::nullopt;
    std::wstring key = trimmed(part.substr(0, equals));
    std::wstring value = trimmed(part.substr(equals + 1));
    if (key.empty())
        return std::nullopt;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
        std::wstring unquoted;
        // Skips the outer quotes and turns each doubled quote into one: "A ""B"" C" becomes A "B"
        // C.
        for (size_t i = 1; i + 1 < value.size(); ++i) {
            unquoted += value[i];
            if (value[i] == L'"' && value[i + 1] == L'"')
                ++i;
        }
        value = unquoted;
    }
    return Attribute{key, value};
}

// The attributes of a subject, sorted; nothing when a part is malformed.
std::optional<std::vector<Attribute>> attributesOf(const std::wstring &subject)
{
    std::vector<Attribute> attributes;
    std::wstring part;
    bool quoted = false;
    for (size_t i = 0; i <= subject.size(); ++i) {
        // A comma is imagined after the end so that the last part is handled like the others. An
        // empty subject thus yields one empty part and is refused.
        const wchar_t c = i < subject.size() ? subject[i] : L',';
        // A doubled quote flips this twice and changes nothing, so the comma in O="Orvo, SAS" does
        // not split the value.
        if (c == L'"')
            quoted = !quoted;
        if (!quoted && (c == L',' || c == L';')) {
            const auto attribute = attributeOf(part);
            if (!attribute)
                return std::nullopt;
            attributes.push_back(*attribute);
            part.clear();
        } else {
            part += c;
        }
    }
    // Sorting makes the order irrelevant, but repeated attributes stay and must occur equally
    // often on both sides.
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

bool names(const std::vector<Attribute> &attributes, const wchar_t *key)
{
    return std::any_of(attributes.begin(), attributes.end(),
                       [key](const Attribute &a) { return a.first == key && !a.second.empty(); });
}

} // namespace

bool isPublisherSubject(const std::wstring &subject, const std::wstring &expected)
{
    const auto wanted = attributesOf(expected);
    // An expected subject with an empty CN or O matches nothing.
    if (!wanted || !names(*wanted, L"CN") || !names(*wanted, L"O"))
        return false;
    const auto actual = attributesOf(subject);
    return actual && *actual == *wanted;
}

} // namespace orvo
