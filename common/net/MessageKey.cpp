/*
 * Writes the key text straight into the fixed array: two eight-digit words, then as much of the
 * session as fits.
 */
#include "common/net/MessageKey.h"

#include <algorithm>

namespace tw::net {
namespace MessageKeyDigits {

constexpr char kHex[] = "0123456789ABCDEF";

// Eight upper-case hexadecimal digits of `value` at `out`.
void writeWord(std::uint32_t value, char* out)
{
    // The low four bits come off first, so the digits are filled from the right.
    for (int digit = 7; digit >= 0; --digit, value >>= 4)
        out[digit] = kHex[value & 0xF];
}

} // namespace MessageKeyDigits

MessageKey::MessageKey(std::uint32_t totalSize, std::uint32_t opcode, std::string_view session)
{
    MessageKeyDigits::writeWord(totalSize, m_bytes.data());
    m_bytes[8] = '-';
    MessageKeyDigits::writeWord(opcode, m_bytes.data() + 9);
    m_length = 17;
    if (session.empty())
        return;
    m_bytes[m_length++] = '-';
    // With the second dash 18 bytes are taken.
    const std::size_t kept = std::min(session.size(), m_bytes.size() - m_length);
    std::copy_n(session.data(), kept, m_bytes.data() + m_length);
    m_length += kept;
}

} // namespace tw::net
