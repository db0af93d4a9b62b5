/*
 * Reads numbers from the start of a text and compares line lists. Both number readers go through
 * readNumber and differ in the base and in how they report a text without digits: LeadingDecimal
 * turns it into 0, while LeadingHex passes on the empty result so that a caller can tell it from a
 * real 0.
 */
#include "console/scripts/LineValues.h"

namespace tw::scripts {
namespace {

bool isSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // 99 is above both bases in use, so a character that is neither digit nor letter fails the
    // range test below.
    int value = 99;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'z')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'Z')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// White space, sign, optional prefix and digits; none when no digit follows.
std::optional<std::uint32_t> readNumber(QStringView text, int base)
{
    qsizetype pos = 0;
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    // "0x" counts as a prefix only when a digit follows it, as for scanf.
    if (base == 16 && pos + 2 < text.size() && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')
        && digitValue(text[pos + 2], base) >= 0)
        pos += 2;
    // Unsigned, so overflow wraps and drops the high bits: hexadecimal 100000001 reads as 1.
    std::uint32_t value = 0;
    bool any = false;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        if (digit < 0)
            break;
        value = value * std::uint32_t(base) + std::uint32_t(digit);
        any = true;
    }
    if (!any)
        return std::nullopt;
    // Negation wraps as well: "-1" gives 0xFFFFFFFF.
    return negative ? std::uint32_t(0) - value : value;
}

} // namespace

std::uint32_t LeadingDecimal(QStringView text)
{
    return readNumber(text, 10).value_or(0);
}

std::optional<std::uint32_t> LeadingHex(QStringView text)
{
    return readNumber(text, 16);
}

bool LinesEqualNoCase(const QStringList& left, const QStringList& right)
{
    // Also keeps right[i] within range in the loop below.
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i)
        if (left[i].compare(right[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace tw::scripts
