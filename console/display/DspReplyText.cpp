/*
 * Parses numbers and colours from reply text without reporting errors: unreadable input becomes 0.
 * ReadDecimal and ParseColourValue both build on readNumber, which moves its position forward so
 * that calls can be chained.
 */
#include "console/display/DspReplyText.h"

#include <algorithm>
#include <cwctype>

namespace tw::display {
namespace dsp_reply_text {

// Reads an optionally signed decimal number at `at` after white space; false
// (and `at` unchanged) when there are no digits.
bool readNumber(QStringView text, qsizetype& at, std::int64_t& value)
{
    qsizetype i = at;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const qsizetype digits = i;
    std::int64_t number = 0;
    // Capping at 2^32 after every digit keeps the next multiplication within 64 bits, yet lies
    // beyond the 32-bit range, so ReadDecimal still clamps correctly. Surplus digits are consumed.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        number = std::min<std::int64_t>(number * 10 + (text[i++].unicode() - u'0'), std::int64_t(1) << 32);
    if (i == digits)
        return false;
    at = i;
    value = negative ? -number : number;
    return true;
}

} // namespace dsp_reply_text

bool IsCodeLetter(QChar c)
{
    return std::iswalpha(wint_t(c.unicode())) != 0;
}

bool IsBlank(QChar c)
{
    return std::iswspace(wint_t(c.unicode())) != 0;
}

QChar UpperCode(QChar c)
{
    return c.toUpper();
}

std::uint32_t ParseColourValue(QStringView text)
{
    std::uint32_t parts[3] = {};
    qsizetype at = 0;
    std::int64_t value = 0;
    for (std::uint32_t& part : parts) {
        // A comma is not skipped, so "255,128,0" yields 255, 0, 0.
        if (!dsp_reply_text::readNumber(text, at, value))
            break;
        part = std::uint32_t(value) & 0xFF;
    }
    // "255 128 0" gives 255 + 128 * 256 = 33023, that is 0x0080FF.
    return parts[0] | (parts[1] << 8) | (parts[2] << 16);
}

int ReadDecimal(QStringView text)
{
    qsizetype at = 0;
    std::int64_t value = 0;
    if (!dsp_reply_text::readNumber(text, at, value))
        return 0;
    return int(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace tw::display
