#include "libs/odbc/src/ValueText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tw::odbc {

namespace {

// Skips blanks and a '+', the parts the charconv readers do not accept.
std::string_view numberStart(std::string_view text, bool& negative)
{
    while (!text.empty()
        && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'
            || text.front() == '\v' || text.front() == '\f')) {
        text.remove_prefix(1);
    }
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return text;
}

// Whether a number that from_chars finds outside the range of double lies
// below it rather than above: from_chars gives no value for either, while
// strtod reads the one below as 0 and the one above as HUGE_VAL. Read in the
// C locale, as from_chars reads.
bool belowRange(std::string_view number)
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t {});
    if (c == locale_t {}) {
        return false;
    }
    const std::string copy(number);
    const double value = strtod_l(copy.c_str(), nullptr, c);
    freelocale(c);
    return std::fabs(value) < 1.0;
}

} // namespace

long long leadingInteger(std::string_view text)
{
    bool negative = false;
    text = numberStart(text, negative);
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
        return negative ? LLONG_MIN : LLONG_MAX;
    }
    if (error != std::errc() || end == text.data()) {
        return 0;
    }
    if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) {
        return negative ? LLONG_MIN : LLONG_MAX;
    }
    const auto value = static_cast<long long>(magnitude);
    return negative ? -value : value;
}

std::optional<double> leadingReal(std::string_view text)
{
    bool negative = false;
    text = numberStart(text, negative);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument) {
        return 0.0;
    }
    if (error == std::errc::result_out_of_range) {
        return belowRange(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())))
            ? std::optional(0.0)
            : std::nullopt;
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string generalNumber(double value, int precision)
{
    char buffer[64];
    const auto [end, error]
        = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, precision);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace tw::odbc
