/*
 * Parses on a local cursor and commits it to the caller's position only on success; the whole-text
 * form adds the check that nothing is left over.
 */
#include "console/core/regex/compile/RegExpNumberText.h"

#include "console/core/regex/RegExpChars.h"

namespace tw::rex {

namespace {

void SkipSpace(std::u16string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
}

} // namespace

std::optional<std::int32_t> ReadNumber(std::u16string_view text, std::size_t& pos)
{
    std::size_t at = pos;
    SkipSpace(text, at);
    if (at >= text.size() || !IsDigit(text[at]))
        return std::nullopt;
    std::int32_t value = 0;
    for (int digits = 0; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
        // Six digits give at most 999999, so the value cannot overflow; "12345678" reads as 123456
        // with its last two digits consumed.
        if (digits < 6)
            value = value * 10 + (text[at] - u'0');
    }
    SkipSpace(text, at);
    pos = at;
    return value;
}

std::optional<std::int32_t> WholeNumber(std::u16string_view text)
{
    std::size_t pos = 0;
    const std::optional<std::int32_t> value = ReadNumber(text, pos);
    if (!value || pos != text.size())
        return std::nullopt;
    return value;
}

} // namespace tw::rex
