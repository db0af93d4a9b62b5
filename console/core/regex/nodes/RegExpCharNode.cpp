/*
 * Fills the 128-bit table of ASCII members and counts runs of accepted characters. Members are
 * stored before negation, which Accepts applies on reading.
 */
#include "console/core/regex/nodes/RegExpCharNode.h"

namespace tw {

CRegExpCharNode::CRegExpCharNode(bool rightToLeft, bool positive)
    : m_rightToLeft(rightToLeft)
    , m_positive(positive)
{
}

void CRegExpCharNode::AddAsciiMembers(char16_t low, char16_t high)
{
    // The word is c >> 6 and the bit c & 63: 'A' (65) sets bit 1 of the second word. A range with
    // low above high adds nothing.
    for (unsigned c = low; c <= high && c < 128; ++c)
        m_ascii[c >> 6] |= std::uint64_t(1) << (c & 63);
}

void CRegExpCharNode::AddAsciiMembers(const CRegExpCharNode& other)
{
    // The other node's answers, its negation included.
    for (char16_t c = 0; c < 128; ++c) {
        if (other.Accepts(c))
            AddAsciiMembers(c, c);
    }
}

std::int32_t CRegExpCharNode::CountRun(const CRegExpMatchState& state, std::int32_t most) const
{
    const std::int32_t position = state.Position();
    // Clamping to what is left in this direction keeps the reads below inside the subject.
    const std::int32_t available = m_rightToLeft ? position : state.Length() - position;
    const std::int32_t limit = most < available ? most : available;
    const char16_t* text = state.Data();
    std::int32_t count = 0;
    if (m_rightToLeft) {
        while (count < limit && Accepts(text[position - 1 - count]))
            ++count;
    } else {
        while (count < limit && Accepts(text[position + count]))
            ++count;
    }
    return count;
}

} // namespace tw
