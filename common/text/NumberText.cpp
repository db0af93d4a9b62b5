/*
 * Reads numbers from texts that hold other characters too, and writes numbers with their digits
 * grouped. The parsers drop foreign characters and do not stop at them, so "1,234 KB" reads as
 * 1234.
 */
#include "common/text/NumberText.h"

#include <climits>
#include <cstdlib>
#include <locale.h>

namespace tw::text {
namespace {

constexpr std::size_t kMaxKept = 255;

std::string keepChars(std::string_view text, std::string_view extra)
{
    std::string kept;
    for (const char c : text) {
        if (kept.size() == kMaxKept)
            break;
        if ((c >= '0' && c <= '9') || extra.find(c) != std::string_view::npos)
            kept += c;
    }
    return kept;
}

// The digits, "." and "-" of the text, at most kMaxKept of them, read as
// strtoll reads them; no allocation.
template <class Char> std::int64_t keptInteger(std::basic_string_view<Char> text)
{
    char kept[kMaxKept + 1];
    std::size_t count = 0;
    for (const Char c : text) {
        if (count == kMaxKept)
            break;
        // The point is kept so that strtoll stops at it: "12.7" gives 12, where dropping it would
        // give 127.
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            kept[count++] = static_cast<char>(c);
    }
    kept[count] = '\0';
    return std::strtoll(kept, nullptr, 10);
}

locale_t cLocale()
{
    // Created on first use and kept for the life of the process. With it strtod_l takes "." as the
    // decimal point whatever locale is set.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t {});
    return locale;
}

} // namespace

std::int32_t ParseInteger(std::string_view text)
{
    // Read in 64 bits first, so that a value beyond 32 bits can be clamped to a limit.
    const std::int64_t value = keptInteger(text);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

std::int64_t ParseInteger64(std::string_view text)
{
    return keptInteger(text);
}

std::int64_t ParseInteger64(std::u16string_view text)
{
    return keptInteger(text);
}

double ParseDouble(std::string_view text)
{
    const std::string kept = keepChars(text, ".+-");
    return static_cast<float>(strtod_l(kept.c_str(), nullptr, cLocale()));
}

std::string FormatNumber(std::uint64_t value, std::string_view suffix)
{
    const std::string digits = std::to_string(value);
    if (digits.size() < 4)
        return digits;
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + suffix.size());
    for (std::size_t p = 0; p < digits.size(); ++p) {
        // A comma goes where the digits left are a multiple of three: 1234567 has six left at p =
        // 1 and three at p = 4, giving 1,234,567.
        if (p > 0 && (digits.size() - p) % 3 == 0)
            grouped += ',';
        grouped += digits[p];
    }
    grouped += suffix;
    return grouped;
}

} // namespace tw::text
