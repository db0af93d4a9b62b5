#pragma once
// The plain form of one stored security key, before encryption.
//
// Layout (Windows-1252 bytes):
//   "%08X %s" with the check value and the key text (its first 40 characters),
//   one zero byte,
//   random fill up to the record size: the smallest multiple of 8 above the
//   text's length, at least 64 (every key of up to 40 single-byte characters
//   gives a 64-byte record).
// Check value: CRC-32 (reflected polynomial 0xEDB88320, register started at
// 0xFFFFFFFF) over the key text's bytes and one zero byte, WITHOUT the final
// inversion: the bitwise complement of the usual CRC-32 of those bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace tw::security {

inline constexpr std::size_t kMaxKeyCharacters = 40;
inline constexpr std::size_t kMinKeyRecordBytes = 64;
// Longest stored record that is read.
inline constexpr std::size_t kMaxKeyRecordBytes = 512;

// Check value of 8-bit text (its terminating zero byte is added here).
std::uint32_t KeyCheckValue(std::string_view bytes);

// The plain record of a UTF-8 key text. Fails only when no random bytes can be had.
Result<std::string> BuildKeyRecord(std::string_view keyText);

struct KeyRecordText {
    // Valid: the key text (UTF-8). Otherwise the record's text up to its first zero byte.
    std::string text;
    bool valid = false;
};

// Reads a decrypted record: valid when the text before the first zero byte is
// longer than 9 bytes, begins with 8 hexadecimal digits and a blank, and those
// digits are "%08X" of the check value of the rest.
KeyRecordText ReadKeyRecord(std::string_view plainRecord);

} // namespace tw::security
