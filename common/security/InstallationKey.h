#pragma once
// CInstallationKey: the 16 bytes of an installation key and the text people
// copy by hand.
//
// The first 8 bytes identify the key on the authorization server; the last 8
// are the Blowfish key under which the server seals the domain keys it hands
// out. Neither half is secret on its own, but the text as a whole is: it must
// not be logged.
//
// Encoded block (20 bytes): the 16 key bytes, check byte 1 = s mod 256,
// check byte 2 = (s >> 4) & 0xF0, and two zero bytes, where s is the sum of
// the 16 key bytes as unsigned numbers (so check byte 2 holds bits 8-11 of s
// in its upper half).
//
// Full text (39 characters): the block as four groups of 5 bytes, each group
// written as 8 symbols of 5 bits, most significant bit first (the bit order
// of RFC 4648 base 32) from the alphabet "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
// (A = 0 ... Z = 23, 2 = 24 ... 9 = 31), with "-" after every 4 symbols but
// the last. The block ends in 20 zero bits, so the last group is "AAAA".
// Shown text (34 characters): the full text without its last 5 characters
// ("-AAAA"); this is the form printed by the server and typed by users.
//
// Parsing appends "-AAAA", upper-cases, and needs exactly 39 characters; the
// separator positions are not looked at. A character outside the alphabet
// counts as the value 255 (and is then caught by the check bytes, unless the
// changed bytes happen to give the same ones).
//
// A plain value type; thread-compatible.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::security {

class CInstallationKey {
public:
    static constexpr std::size_t kHalfBytes = 8;
    using Half = std::array<std::uint8_t, kHalfBytes>;

    static constexpr std::size_t kShownLength = 34;
    static constexpr std::size_t kFullLength = 39;
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    // Builds the key from its halves; always valid. GetText is the shown text.
    CInstallationKey(const Half& firstHalf, const Half& secondHalf);
    // Parses a typed key. GetText is the full upper-cased text.
    explicit CInstallationKey(std::string_view text);

    bool IsValid() const { return m_valid; }
    void GetHalves(Half& firstHalf, Half& secondHalf) const;
    const Half& KeyId() const { return m_first; }
    const Half& CipherHalf() const { return m_second; }
    const std::string& GetText() const { return m_text; }

private:
    Half m_first {};
    Half m_second {};
    std::string m_text;
    bool m_valid = false;
};

} // namespace tw::security
