#pragma once
// How a domain key travels in the reply to opcode 20: sealed for one request
// under the installation key's cipher half. The authorization server seals;
// the console, the agent and a cloning server open what it sent.
//
// Sealed record, before encryption:
//   0      1  n = the key text's length in characters (low 8 bits)
//   1      4  the request's nonce, most significant byte first
//   5      n  the key text, one Windows-1252 byte per character
//   5+n       random fill up to the next multiple of 8 (none when 5 + n is one)
// The whole is encrypted with CBlowfish (CBC from the fixed vector) keyed
// with the 8 bytes of the cipher half (SetKey, no terminator).
// Replies for cloning carry each record as lower-case hexadecimal text.
//
// Plain functions without state; safe from any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "common/security/InstallationKey.h"

namespace tw::security {

// Fails only when no random fill can be had.
Result<std::vector<std::uint8_t>> SealKeyText(
    std::string_view keyText, std::uint32_t nonce, const CInstallationKey::Half& cipherHalf);

// The key text of a sealed record. With `checkNonce`, bytes 1-4 must hold
// `nonce` ("Security error - please ensure the Authorization Server is the
// latest version." otherwise) and the text starts at byte 5; without it (the
// records of servers that predate the nonce) the text starts at byte 0.
// A record whose length is not a multiple of 8, or shorter than its text, fails.
Result<std::string> UnsealKeyText(std::span<const std::uint8_t> sealed, bool checkNonce, std::uint32_t nonce,
    const CInstallationKey::Half& cipherHalf);

// "%02x" per byte, and back; HexToBytes fails on odd lengths or other characters.
std::string BytesToHex(std::span<const std::uint8_t> bytes);
Result<std::vector<std::uint8_t>> HexToBytes(std::string_view text);

} // namespace tw::security
