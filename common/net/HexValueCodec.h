#pragma once
// Stored values kept as hex text: the upper-case hex digits of the value's
// Blowfish-CBC encryption (fixed vector, CBlowfish::SetKeyText on the key
// text). What is enciphered is the value's UTF-16LE code units and a
// terminating NUL, zero-padded to whole 8-byte blocks, so an empty value
// gives 16 hex digits. Pure and thread-safe.

#include "common/text/StringArray.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::net {
class CBlowfish;
}

namespace tw::text {

// The byte steps of both: `bytes` zero-padded to whole blocks, enciphered and
// written as upper-case hex digits; and hex text read back into bytes (as
// DecryptHexValue reads it), zero-padded to whole blocks and deciphered.
// `cipher` must be keyed.
std::string EncryptToHex(std::string bytes, const net::CBlowfish& cipher);
std::string DecryptFromHex(std::string_view text, const net::CBlowfish& cipher);

// Replaces the value by its hex text.
void EncryptHexValue(std::string& text, std::string_view key);
// Replaces the hex text by the value: pairs of hex digits become bytes (a
// last single digit is read alone; a pair that does not start with a hex
// digit gives 0), the bytes are zero-padded to whole blocks and deciphered,
// and the value is read as UTF-16LE up to the first NUL.
void DecryptHexValue(std::string& text, std::string_view key);

// The same on every element; both return the number of elements.
std::size_t EncryptHexLines(CStringArrayEx& lines, std::string_view key);
std::size_t DecryptHexLines(CStringArrayEx& lines, std::string_view key);

} // namespace tw::text
