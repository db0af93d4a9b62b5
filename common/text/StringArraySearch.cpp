/*
 * Compares and searches line arrays, stopping at the first element that decides the answer.
 * ArrayContains and ArrayContainsNoCase ask the matching Find function and test for -1, so each
 * pair agrees on what counts as equal.
 */
#include "common/text/StringArraySearch.h"

#include "platform/codec/CharClass.h"

#include <algorithm>
#include <unordered_set>

namespace tw::text {

bool IsEqualUnordered(const CStringArrayEx& lines, const CStringArrayEx& other)
{
    if (lines.size() != other.size())
        return false;
    // Only the elements of `other` are looked up, so the result depends on the argument order:
    // `lines` "a", "b" with `other` "a", "a" gives true, the reverse gives false.
    const std::unordered_set<std::string_view> present(lines.begin(), lines.end());
    return std::all_of(other.begin(), other.end(), [&](const std::string& s) { return present.contains(s); });
}

bool IsEqualOrdered(const CStringArrayEx& lines, const CStringArrayEx& other)
{
    return lines == other;
}

bool ArrayContainsText(const CStringArrayEx& lines, std::string_view text)
{
    // An empty `text` is found in any element, so for it only an empty array gives false.
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

bool ArrayContains(const CStringArrayEx& lines, std::string_view text)
{
    return ArrayFind(lines, text) >= 0;
}

bool ArrayContainsNoCase(const CStringArrayEx& lines, std::string_view text)
{
    return ArrayFindNoCase(lines, text) >= 0;
}

int ArrayFind(const CStringArrayEx& lines, std::string_view text)
{
    const auto it = std::find(lines.begin(), lines.end(), text);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

int ArrayFindNoCase(const CStringArrayEx& lines, std::string_view text)
{
    // The wanted text is lowered once; elements are converted one at a time, up to the first
    // match.
    const std::u16string wanted = ToLowerUtf16(text);
    const auto it
        = std::find_if(lines.begin(), lines.end(), [&](const std::string& s) { return ToLowerUtf16(s) == wanted; });
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

std::optional<std::string> FindValueByPrefix(const CStringArrayEx& lines, std::string_view prefix)
{
    for (const std::string& line : lines) {
        // An element equal to `prefix` gives an empty string, which differs from the nullopt
        // returned when no element matches.
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return std::nullopt;
}

} // namespace tw::text
