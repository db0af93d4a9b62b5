/*
 * Turns decimal texts into integers in two ways. DecimalNumber and DecimalBits use clampedDecimal,
 * which accepts whatever text it gets and holds the value at a limit; ParsePort builds on
 * ParseWholeNumber, which refuses a text with anything but digits in it.
 */
#include "common/text/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tw::text {

namespace {

// The number at the text's start, clamped to [least, most].
std::int64_t clampedDecimal(std::string_view text, std::int64_t least, std::int64_t most)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Digits are gathered as a magnitude, so a negative number is held at -least, 2147483648 for
    // both callers.
    const std::int64_t limit = negative ? -least : most;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), limit);
    return negative ? -value : value;
}

} // namespace

std::int32_t DecimalNumber(std::string_view text)
{
    return static_cast<std::int32_t>(
        clampedDecimal(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t DecimalBits(std::string_view text)
{
    // The cast keeps the low 32 bits, so "-1" and "4294967295" give the same result.
    return static_cast<std::uint32_t>(
        clampedDecimal(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()));
}

std::optional<std::uint16_t> ParsePort(std::string_view text)
{
    const std::optional<std::int32_t> value = ParseWholeNumber(text);
    if (!value || *value == 0 || *value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text)
{
    // from_chars takes a leading minus sign, which no whole number here has.
    if (text.empty() || text.front() == '-')
        return std::nullopt;
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A number past the range sets error; a stop before the end means a trailing character, as in
    // "80x".
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace tw::text
