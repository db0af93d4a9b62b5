/*
 * Edits a caller's line array in place: printf-style lines are added or stored, runs of texts
 * written, and whole arrays sorted, filtered or searched for text to replace. Sorting and removing
 * duplicates move the strings into a new array that takes the old one's place, so views of
 * elements do not survive them. The logo replacement runs through ReplaceInLines, which hands each
 * element to ReplaceNoCase.
 */
#include "common/text/StringArrayEdit.h"

#include "common/text/Escaping.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"
#include "platform/codec/TextCodec.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace tw::text {

std::size_t AddFormattedLine(CStringArrayEx& lines, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    lines.push_back(FormatTextV(format, args));
    va_end(args);
    return lines.size() - 1;
}

bool SetFormattedLine(CStringArrayEx& lines, std::size_t index, const char* format, ...)
{
    // The test comes before va_start, so the early return leaves no argument list open.
    if (index >= lines.size())
        return false;
    va_list args;
    va_start(args, format);
    lines[index] = FormatTextV(format, args);
    va_end(args);
    return true;
}

void InsertFormattedLine(CStringArrayEx& lines, std::size_t index, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())), FormatTextV(format, args));
    va_end(args);
}

void SetLines(CStringArrayEx& lines, std::size_t& index, std::span<const std::string_view> texts)
{
    // Places between the old end and `index` become empty lines: two texts at index 3 of a
    // one-line array give five lines, with elements 1 and 2 empty, and leave `index` at 5.
    if (lines.size() < index + texts.size())
        lines.resize(index + texts.size());
    for (const std::string_view text : texts)
        lines[index++] = text;
}

void SortStringArray(CStringArrayEx& lines, bool caseSensitive)
{
    if (lines.size() < 2)
        return;
    // The sort keys and order are this call's own, so sorts may run side by side.
    std::vector<std::u16string> keys;
    keys.reserve(lines.size());
    for (const std::string& line : lines)
        keys.push_back(caseSensitive ? codec::utf8ToUtf16(line) : ToLowerUtf16(line));
    // Indices are sorted instead of strings, so each key is built once rather than at every
    // comparison, and the strings move only after the sort. For "b", "a", "c" the order becomes 1,
    // 0, 2.
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    CStringArrayEx sorted;
    sorted.reserve(lines.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(lines[i]));
    lines = std::move(sorted);
}

void ReverseStringArray(CStringArrayEx& lines)
{
    std::reverse(lines.begin(), lines.end());
}

void RemoveDuplicateLines(CStringArrayEx& lines)
{
    // The set holds views into `lines`, so no string may move while it is still searched: the
    // first pass only marks, the second moves. "b", "a", "b" is marked true, true, false.
    std::unordered_set<std::string_view> seen;
    std::vector<bool> keep(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        keep[i] = seen.insert(lines[i]).second;
    CStringArrayEx kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (keep[i])
            kept.push_back(std::move(lines[i]));
    }
    lines = std::move(kept);
}

void RemoveEmptyLines(CStringArrayEx& lines)
{
    // The trimmed view serves the test only; lines that stay keep their outer white space.
    std::erase_if(lines, [](const std::string& line) { return TrimWhiteSpace(line).empty(); });
}

bool RemoveAllEqual(CStringArrayEx& lines, std::string_view text)
{
    return std::erase(lines, text) > 0;
}

bool RemoveAllOf(CStringArrayEx& lines, const CStringArrayEx& other)
{
    const std::unordered_set<std::string> unwanted(other.begin(), other.end()); // copies: `other` may be `lines`
    return std::erase_if(lines, [&](const std::string& line) { return unwanted.contains(line); }) > 0;
}

std::size_t ReplaceInLines(CStringArrayEx& lines, std::string_view search, std::string_view replacement)
{
    for (std::string& line : lines)
        ReplaceNoCase(line, search, replacement);
    return lines.size();
}

void ReplaceLogoReference(CStringArrayEx& lines, std::string_view logoAddress)
{
    // The address stands as an attribute value: its mark-up characters are escaped.
    std::string address(logoAddress);
    // Only the address is escaped; the enclosing quotes are added afterwards and stay as they are.
    EscapeHtmlMarkup(address);
    const std::string logo = "\"" + address + "\"";
    ReplaceInLines(lines, "\"quenralogo.gif\"", logo);
}

} // namespace tw::text
