/*
 * Turns a key text into the plain record that is later encrypted, and reads a decrypted record
 * back. Building puts a check text in front of the key. Reading recomputes it over what follows
 * the blank, so bytes decrypted under a wrong key come out as invalid, short of a chance match.
 */
#include "common/security/KeyRecord.h"

#include <algorithm>
#include <cstdio>
#include <zlib.h>

#include "common/security/SystemRandom.h"
#include "platform/codec/HexDigits.h"
#include "platform/codec/TextCodec.h"

namespace tw::security {
namespace {

constexpr std::size_t kMaxKeyTextBytes = 511;

std::string checkText(std::string_view bytes)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", KeyCheckValue(bytes));
    return text;
}

} // namespace

std::uint32_t KeyCheckValue(std::string_view bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    const Bytef zero = 0;
    crc = ::crc32(crc, &zero, 1);
    // zlib inverts the register before returning it; the complement takes that back.
    return ~static_cast<std::uint32_t>(crc);
}

Result<std::string> BuildKeyRecord(std::string_view keyText)
{
    const std::u16string units = codec::utf8ToUtf16(keyText);
    std::string ansi = codec::utf8ToWindows1252(codec::utf16ToUtf8(units.substr(0, kMaxKeyCharacters)));
    ansi.resize(std::min(ansi.size(), kMaxKeyTextBytes));
    std::string record = checkText(ansi) + " " + ansi;
    // Adding 1 after the division leaves room for the zero byte: 49 bytes of text (a 40-byte key)
    // give 56, raised to the minimum of 64.
    const std::size_t size = std::max(kMinKeyRecordBytes, (record.size() / 8 + 1) * 8);
    record += '\0';
    std::string fill(size - record.size(), '\0');
    if (Status random = FillSystemRandom(fill.data(), fill.size()); !random)
        return random;
    return record + fill;
}

KeyRecordText ReadKeyRecord(std::string_view plainRecord)
{
    const std::string_view text = plainRecord.substr(0, plainRecord.find('\0'));
    KeyRecordText result;
    // The length test comes first because it guards the reads up to index 8. An empty key makes
    // only 9 bytes, so it never reads as valid.
    const bool shaped = text.size() > 9 && text[8] == ' '
        && std::all_of(text.begin(), text.begin() + 8, [](char c) { return codec::hexDigitValue(c) >= 0; });
    result.valid = shaped && text.substr(0, 8) == checkText(text.substr(9));
    result.text = codec::windows1252ToUtf8(result.valid ? text.substr(9) : text);
    return result;
}

} // namespace tw::security
