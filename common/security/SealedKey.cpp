/*
 * Packs a domain key for one reply and opens such a record again, with helpers that carry records
 * as hexadecimal text. Sealing lays out length, nonce, key and random fill, then encrypts the
 * buffer in place, so the fill must be there before the cipher runs. Opening decrypts a copy and,
 * when asked to, compares the nonce before it uses the length byte. Both ends need the same cipher
 * half.
 */
#include "common/security/SealedKey.h"

#include "common/net/Blowfish.h"
#include "common/security/SystemRandom.h"
#include "platform/codec/HexDigits.h"
#include "platform/codec/TextCodec.h"

namespace tw::security {
namespace {

constexpr std::size_t kHeadBytes = 5;
constexpr std::size_t kBlock = 8;

// Encrypts or decrypts in place under the cipher half; false when the
// length is not a multiple of 8.
bool crypt(bool encrypt, std::vector<std::uint8_t>& record, const CInstallationKey::Half& half)
{
    net::CBlowfish cipher;
    cipher.SetKey(half.data(), half.size());
    return encrypt ? cipher.Encrypt(record.data(), record.size()) : cipher.Decrypt(record.data(), record.size());
}

} // namespace

Result<std::vector<std::uint8_t>> SealKeyText(
    std::string_view keyText, std::uint32_t nonce, const CInstallationKey::Half& cipherHalf)
{
    const std::string bytes = codec::utf8ToWindows1252(keyText);
    const std::size_t used = kHeadBytes + bytes.size();
    // Rounds up to whole blocks: a 16-character key uses 21 bytes and gets 24, while an
    // 11-character key uses exactly 16 and gets no fill. Even an empty key yields 8 bytes, so the
    // head fits.
    std::vector<std::uint8_t> record((used + kBlock - 1) / kBlock * kBlock);
    record[0] = static_cast<std::uint8_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        record[1 + i] = static_cast<std::uint8_t>(nonce >> (24 - 8 * i));
    std::copy(bytes.begin(), bytes.end(), record.begin() + kHeadBytes);
    if (Status random = FillSystemRandom(record.data() + used, record.size() - used); !random)
        return random;
    // The result can be ignored, since the size was just rounded to a multiple of 8.
    crypt(true, record, cipherHalf);
    return record;
}

Result<std::string> UnsealKeyText(std::span<const std::uint8_t> sealed, bool checkNonce, std::uint32_t nonce,
    const CInstallationKey::Half& cipherHalf)
{
    std::vector<std::uint8_t> record(sealed.begin(), sealed.end());
    // Past this test the record holds at least one whole block, so bytes 0 to 4 can be read
    // without further checks.
    if (record.empty() || !crypt(false, record, cipherHalf))
        return Status::error("The sealed key record is damaged.");
    if (checkNonce) {
        const std::uint32_t received = std::uint32_t(record[1]) << 24 | std::uint32_t(record[2]) << 16
            | std::uint32_t(record[3]) << 8 | record[4];
        if (received != nonce)
            return Status::error("Security error - please ensure the Authorization Server is the latest version.");
    }
    const std::size_t start = checkNonce ? kHeadBytes : 0;
    const std::size_t length = record[0];
    // The length byte may claim up to 255 characters whatever the record's size. With the nonce, a
    // 24-byte record has room for 19; a claim of 20 is refused.
    if (start + length > record.size())
        return Status::error("The sealed key record is damaged.");
    return codec::windows1252ToUtf8(std::string(record.begin() + start, record.begin() + start + length));
}

std::string BytesToHex(std::span<const std::uint8_t> bytes)
{
    return codec::hexOfBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), codec::HexLetters::Lower);
}

Result<std::vector<std::uint8_t>> HexToBytes(std::string_view text)
{
    // Checked ahead of the decoding so that an odd length gets its own message.
    if (text.size() % 2 != 0)
        return Status::error("Odd number of hexadecimal digits.");
    const std::optional<std::string> bytes = codec::bytesOfHex(text);
    if (!bytes)
        return Status::error("Not a hexadecimal text.");
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

} // namespace tw::security
