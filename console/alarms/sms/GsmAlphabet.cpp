/*
 * Turns a text into GSM codes by trying three sources in a fixed order: the ranges where character
 * and code agree, then kSingle, then kEscaped. A character found in none of them ends the whole
 * translation, so a caller gets the codes of the full text or nothing, never a part. No state is
 * kept between calls.
 */
#include "console/alarms/sms/GsmAlphabet.h"

#include <array>

namespace tw::alarms {

namespace gsm_alphabet {

struct Code {
    char16_t character;
    char code;
};

// Characters whose code differs from their Latin-1 code.
constexpr std::array<Code, 34> kSingle = { {
    { u'$', 0x02 },
    { u'@', 0x00 },
    { u'_', 0x11 },
    { u'\u00A1', 0x40 }, // inverted exclamation mark
    { u'\u00A3', 0x01 }, // pound
    { u'\u00A4', 0x24 }, // currency sign
    { u'\u00B0', 0x24 }, // degree sign, sent as the currency sign
    { u'\u00A5', 0x03 }, // yen
    { u'\u00A7', 0x5F }, // section sign
    { u'\u00BF', 0x60 }, // inverted question mark
    { u'\u00C4', 0x5B },
    { u'\u00C5', 0x0E },
    { u'\u00C6', 0x1C },
    { u'\u00C7', 0x09 },
    { u'\u00C9', 0x1F },
    { u'\u00D1', 0x5D },
    { u'\u00D6', 0x5C },
    { u'\u00D8', 0x0B },
    { u'\u00DC', 0x5E },
    { u'\u00DF', 0x1E },
    { u'\u00E0', 0x7F },
    { u'\u00E4', 0x7B },
    { u'\u00E5', 0x0F },
    { u'\u00E6', 0x1D },
    { u'\u00E7', 0x09 },
    { u'\u00E8', 0x04 },
    { u'\u00E9', 0x05 },
    { u'\u00EC', 0x07 },
    { u'\u00F1', 0x7D },
    { u'\u00F2', 0x08 },
    { u'\u00F6', 0x7C },
    { u'\u00F8', 0x0C },
    { u'\u00F9', 0x06 },
    { u'\u00FC', 0x7E },
} };

// Characters of the extension table: escape, then the code.
constexpr std::array<Code, 9> kEscaped = { {
    { u'\f', 0x0A },
    { u'^', 0x14 },
    { u'{', 0x28 },
    { u'}', 0x29 },
    { u'\\', 0x2F },
    { u'[', 0x3C },
    { u'~', 0x3D },
    { u']', 0x3E },
    { u'|', 0x40 },
} };

bool isUnchanged(char16_t c)
{
    // The gap at 0x24 keeps "$" out, because that code is the currency sign's in this alphabet;
    // "$" takes 0x02 from kSingle instead. "@" and "_" lie outside the ranges and are looked up
    // there too.
    return c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0x23) || (c >= 0x25 && c <= 0x3F) || (c >= u'A' && c <= u'Z')
        || (c >= u'a' && c <= u'z');
}

} // namespace gsm_alphabet

std::optional<QByteArray> TranslateToGsm(QStringView text)
{
    QByteArray codes;
    codes.reserve(text.size());
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (gsm_alphabet::isUnchanged(c)) {
            codes.append(char(c));
            continue;
        }
        bool found = false;
        for (const gsm_alphabet::Code& single : gsm_alphabet::kSingle) {
            if (single.character == c) {
                codes.append(single.code);
                found = true;
                break;
            }
        }
        // The flag keeps a character already coded from being added again. "[" gives 0x1B 0x3C,
        // two codes for one character, so the result can outgrow the size reserved above.
        for (const gsm_alphabet::Code& escaped : gsm_alphabet::kEscaped) {
            if (!found && escaped.character == c) {
                codes.append(kGsmEscape);
                codes.append(escaped.code);
                found = true;
            }
        }
        // A half of a surrogate pair is in no table, so an emoji ends here. An empty text never
        // enters the loop and gives empty codes, not nothing.
        if (!found)
            return std::nullopt;
    }
    return codes;
}

} // namespace tw::alarms
