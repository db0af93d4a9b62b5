/*
 * Converts text between UTF-8 and the wide or narrow forms ODBC exchanges, and measures or cuts
 * it. The counting functions work on bytes without decoding: a byte of the form 10xxxxxx continues
 * a character and any other begins one, so their results hold for well-formed UTF-8 only.
 */
#include "platform/odbc/OdbcText.h"

#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"
#include "platform/codec/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace tw::odbc {

std::u16string toWide(std::string_view utf8)
{
    return codec::utf8ToUtf16(utf8);
}

SQLWCHAR* sqlw(std::u16string& text)
{
    // Points into the string's own buffer, so it is valid only until the string is resized or
    // destroyed.
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

std::string fromWide(const SQLWCHAR* text, SQLLEN length)
{
    const auto* units = reinterpret_cast<const char16_t*>(text);
    if (length < 0) {
        length = static_cast<SQLLEN>(std::char_traits<char16_t>::length(units));
    }
    return codec::utf16ToUtf8(std::u16string_view(units, static_cast<size_t>(length)));
}

void assignFromNarrow(std::string& text, std::string_view utf8, size_t maxUnits)
{
    // A text holds at most as many UTF-16 units as bytes: a short, well-formed one is kept as it is.
    if (utf8.size() <= maxUnits && codec::isWellFormedUtf8(utf8)) {
        text.assign(utf8);
        return;
    }
    // More bytes than maxUnits need not mean too many units, so the cut is made on the UTF-16
    // form.
    const std::u16string units = codec::utf8OrLatin1ToUtf16(utf8);
    text = codec::utf16ToUtf8(text::cutUtf16(units, maxUnits));
}

size_t utf16Length(std::string_view utf8)
{
    size_t units = 0;
    for (const unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) {
            // Lead bytes from 0xF0 start four-byte characters, which need a surrogate pair: "é€😀"
            // is nine bytes and 1 + 1 + 2 = 4 units.
            units += c >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

size_t characterCount(std::string_view utf8)
{
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

void cutToCharacters(std::string& text, size_t maxCharacters)
{
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // Only lead bytes advance the count. With a limit of 2, "aé€" is cut at byte 3, where the
        // third character starts, so no character is split.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == maxCharacters) {
            text.resize(at);
            return;
        }
    }
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

std::string cleanText(std::string_view utf8)
{
    return codec::utf16ToUtf8(codec::utf8ToUtf16(utf8.substr(0, utf8.find('\0'))));
}

std::string toLowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(text::ToLowerAscii(c)); });
    return lower;
}

} // namespace tw::odbc
