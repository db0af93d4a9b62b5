#include "agentmodule/src/eventlog/RecordKeys.h"

#include <charconv>
#include <cstring>

namespace tw::quenra::eventlog {
namespace record_keys {

constexpr std::size_t kNumberRoom = 11; // "-2147483648"

} // namespace record_keys

void RecordKeys::StartLog(std::string_view log)
{
    m_key.assign(log);
    m_key += ' ';
    m_prefix = m_key.size();
    m_key.resize(m_prefix + record_keys::kNumberRoom);
    m_written = false;
}

std::string_view RecordKeys::Key(std::uint32_t number)
{
    const auto signedNumber = static_cast<std::int32_t>(number);
    if (!step(signedNumber)) {
        char* const digits = m_key.data() + m_prefix;
        m_end = static_cast<std::size_t>(
            std::to_chars(digits, digits + record_keys::kNumberRoom, signedNumber).ptr - m_key.data());
    }
    m_written = true;
    m_number = signedNumber;
    return { m_key.data(), m_end };
}

bool RecordKeys::step(std::int32_t number)
{
    // Only between non-negative numbers: no sign to carry into, and no
    // difference past 32 bits.
    if (!m_written || m_number < 0 || number < 0)
        return false;
    char* const first = m_key.data() + m_prefix;
    char* last = m_key.data() + m_end - 1;
    if (number - m_number == 1) {
        while (last >= first && *last == '9')
            *last-- = '0';
        if (last >= first) {
            ++*last;
        } else {
            // All nines: one digit more, "1" and the zeros.
            *first = '1';
            m_key[m_end++] = '0';
        }
        return true;
    }
    if (m_number - number == 1) {
        while (*last == '0')
            *last-- = '9';
        --*last;
        // "10" stepped down is "09": one digit less, unless it is the only one.
        if (*first == '0' && m_end - m_prefix > 1) {
            std::memmove(first, first + 1, m_end - m_prefix - 1);
            --m_end;
        }
        return true;
    }
    return false;
}

} // namespace tw::quenra::eventlog
