/*
 * Converts text values to and from enciphered hex digits, in place. Encryption goes from UTF-8 to
 * UTF-16LE bytes, a terminator, zero padding, the cipher and then hex; decryption runs the same
 * steps backwards and cuts at the terminator. The line functions apply this to each element,
 * keying a new cipher every time, so no element depends on its neighbours.
 */
#include "common/net/HexValueCodec.h"

#include "common/net/Blowfish.h"
#include "platform/codec/HexDigits.h"
#include "platform/codec/TextCodec.h"

#include <algorithm>

namespace tw::text {
namespace {

constexpr std::size_t kBlock = 8;

// The leading hex digits of a one- or two-character piece, as "%x" reads them.
unsigned char pairValue(std::string_view pair)
{
    // Stays 0 when the first character is no hex digit: "4A" gives 74, "1G" gives 1 and "G1" gives
    // 0.
    unsigned value = 0;
    for (const char c : pair) {
        const int digit = codec::hexDigitValue(c);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<unsigned char>(value);
}

std::size_t roundUpToBlock(std::size_t length)
{
    // Lengths 9 to 16 give 16, a whole block stays as it is, and 0 stays 0.
    return (length + kBlock - 1) / kBlock * kBlock;
}

} // namespace

std::string EncryptToHex(std::string bytes, const net::CBlowfish& cipher)
{
    bytes.resize(roundUpToBlock(bytes.size()), '\0');
    (void)cipher.Encrypt(bytes.data(), bytes.size());
    return codec::hexOfBytes(bytes, codec::HexLetters::Upper);
}

std::string DecryptFromHex(std::string_view text, const net::CBlowfish& cipher)
{
    std::string bytes;
    bytes.reserve(text.size() / 2 + kBlock);
    // For an odd length the last substr yields a single character, which pairValue reads alone.
    for (std::size_t i = 0; i < text.size(); i += 2)
        bytes += static_cast<char>(pairValue(text.substr(i, 2)));
    // Text that was cut short can end inside a block, and the cipher is handed whole blocks only.
    bytes.resize(roundUpToBlock(bytes.size()), '\0');
    (void)cipher.Decrypt(bytes.data(), bytes.size());
    return bytes;
}

void EncryptHexValue(std::string& text, std::string_view key)
{
    std::string bytes = codec::utf8ToUtf16LeBytes(text);
    // The two zero bytes are one UTF-16 NUL, which marks where the value ends before the padding.
    // Four ASCII letters make 8 + 2 = 10 bytes, padded to 16, so 32 digits.
    bytes.append(2, '\0');
    net::CBlowfish cipher;
    cipher.SetKeyText(key);
    text = EncryptToHex(std::move(bytes), cipher);
}

void DecryptHexValue(std::string& text, std::string_view key)
{
    net::CBlowfish cipher;
    cipher.SetKeyText(key);
    std::u16string value = codec::utf16FromLeBytes(DecryptFromHex(text, cipher));
    // Without a NUL, find gives npos, the largest size, so min keeps the full length.
    value.resize(std::min(value.size(), value.find(u'\0')));
    text = codec::utf16ToUtf8(value);
}

std::size_t EncryptHexLines(CStringArrayEx& lines, std::string_view key)
{
    for (std::string& line : lines)
        EncryptHexValue(line, key);
    return lines.size();
}

std::size_t DecryptHexLines(CStringArrayEx& lines, std::string_view key)
{
    for (std::string& line : lines)
        DecryptHexValue(line, key);
    return lines.size();
}

} // namespace tw::text
