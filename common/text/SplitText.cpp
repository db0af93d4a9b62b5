#include "common/text/SplitText.h"

#include "platform/codec/CharClass.h"

#include <string>
#include <vector>

namespace tw::text {

CStringArrayEx SplitWords(std::string_view text)
{
    CStringArrayEx words;
    std::string_view rest = TrimWhiteSpace(text);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        words.emplace_back(rest.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        rest = TrimWhiteSpace(rest.substr(blank + 1));
    }
    return words;
}

CStringArrayEx SplitString(std::string_view text, char32_t separator)
{
    return SplitStringAt(text, EncodeUtf8(separator));
}

CStringArrayEx SplitStringAt(std::string_view text, std::string_view separator)
{
    CStringArrayEx parts;
    if (text.empty())
        return parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (std::size_t pos = text.find(separator); pos != std::string_view::npos; pos = text.find(separator, pos + 1)) {
        // A match inside the previous one starts before the current element: that element is empty.
        parts.emplace_back(pos >= start ? text.substr(start, pos - start) : std::string_view());
        start = pos + separator.size();
    }
    parts.emplace_back(start < text.size() ? text.substr(start) : std::string_view());
    return parts;
}

CStringArrayEx Split(std::string_view text, std::string_view separatorSet)
{
    CStringArrayEx parts;
    std::vector<std::string> separators;
    for (const char32_t c : ToCodePoints(separatorSet))
        separators.push_back(EncodeUtf8(c));
    // Where each separator is next found: looked for again only once passed,
    // so a file's lines split in one pass even when one separator (the CR of
    // a text with LF line ends) is never there.
    std::vector<std::size_t> next;
    for (const std::string& separator : separators)
        next.push_back(text.find(separator));
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = std::string_view::npos;
        std::size_t step = 0;
        for (std::size_t i = 0; i < separators.size(); ++i) {
            if (next[i] < pos)
                next[i] = text.find(separators[i], pos);
            if (next[i] < end) {
                end = next[i];
                step = separators[i].size();
            }
        }
        parts.emplace_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
        if (end == std::string_view::npos)
            break;
        // A lone LF where the separator is CR LF must not swallow the next character.
        pos = end + (text.substr(end).starts_with(separatorSet) ? separatorSet.size() : step);
    }
    return parts;
}

} // namespace tw::text
