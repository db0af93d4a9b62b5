/*
 * Joins line arrays into one text and lays them out in columns. The joins share one template loop
 * that takes owned strings as well as views. The column functions measure in UTF-16 units, and
 * JoinPairs without a separator builds on FormatLabelledLines.
 */
#include "common/text/StringArrayJoin.h"

#include "common/text/Format.h"
#include "platform/codec/TextCodec.h"

#include <algorithm>

namespace tw::text {
namespace {

std::size_t displayLength(std::string_view text)
{
    // Byte counts would misalign accented text: "é" is two bytes in UTF-8 but one UTF-16 unit.
    return codec::utf8ToUtf16(text).size();
}

} // namespace

namespace string_array_join {

template <typename Lines> void joinInto(const Lines& lines, std::string_view separator, std::string& joined)
{
    // No element may be a view into `joined`, whose old text is given up here.
    joined.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += lines[i];
    }
}

} // namespace string_array_join

std::string Join(const CStringArrayEx& lines, std::string_view separator)
{
    std::string joined;
    string_array_join::joinInto(lines, separator, joined);
    return joined;
}

std::string JoinLines(const CStringArrayEx& lines)
{
    return Join(lines, "\r\n");
}

void JoinLinesInto(std::span<const std::string_view> lines, std::string& joined)
{
    string_array_join::joinInto(lines, "\r\n", joined);
}

std::string JoinToBytes(const CStringArrayEx& lines, std::string_view separator)
{
    std::string bytes = codec::utf8ToUtf16LeBytes(Join(lines, separator));
    bytes.append(2, '\0');
    return bytes;
}

CStringArrayEx FormatLabelledLines(const CStringArrayEx& labels, const CStringArrayEx& values)
{
    const std::size_t count = std::min(labels.size(), values.size());
    std::vector<std::size_t> lengths(count);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        lengths[i] = displayLength(labels[i]);
        longest = std::max(longest, lengths[i]);
    }
    CStringArrayEx lines(count);
    // Labels of 4 and 7 units put their values in the same column: 4 + 1 + 3 dots + 4 is 12, and
    // so is 7 + 1 + 0 dots + 4.
    for (std::size_t i = 0; i < count; ++i)
        lines[i] = labels[i] + ' ' + std::string(longest - lengths[i], '.') + "..: " + values[i];
    return lines;
}

std::size_t JoinPairs(CStringArrayEx& lines, const CStringArrayEx& other, std::optional<std::string_view> separator)
{
    if (separator) {
        const std::size_t count = std::min(lines.size(), other.size());
        for (std::size_t i = 0; i < count; ++i)
            lines[i].append(*separator).append(other[i]);
        return 0;
    }
    lines = FormatLabelledLines(lines, other);
    if (lines.empty())
        return 0;
    // A line exists only if both arrays had an element 0, and the width before the value is the
    // same in every line, so the first serves for all.
    return displayLength(lines[0]) - displayLength(other[0]);
}

void NumberLines(CStringArrayEx& lines)
{
    // The width follows the count, so all numbers are equally wide: 5 lines give 2, 100 lines give
    // 3.
    const int width = std::max(2, static_cast<int>(std::to_string(lines.size()).size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].insert(0, FormatText("%0*zu: ", width, i + 1));
}

} // namespace tw::text
