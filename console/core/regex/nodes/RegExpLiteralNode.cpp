/*
 * Compares the whole text in one step, on the side the direction gives, and moves past it.
 * Backtracking needs no saved choice, because the distance moved is fixed by the text.
 */
#include "console/core/regex/nodes/RegExpLiteralNode.h"

#include "console/core/regex/RegExpChars.h"

#include <utility>

namespace tw {

CRegExpLiteralNode::CRegExpLiteralNode(std::u16string text, bool rightToLeft, bool noCase)
    : m_text(std::move(text))
    , m_rightToLeft(rightToLeft)
    , m_noCase(noCase)
{
}

bool CRegExpLiteralNode::DoMatch(CRegExpMatchState& state) const
{
    const auto length = std::int32_t(m_text.size());
    const std::int32_t from = m_rightToLeft ? state.Position() - length : state.Position();
    // At position 2 a right-to-left text of 3 characters gives from = -1 and fails before anything
    // is read.
    if (from < 0 || from + length > state.Length())
        return false;
    if (!rex::EqualText(m_text.data(), state.Data() + from, m_text.size(), m_noCase))
        return false;
    state.Move(m_rightToLeft ? -length : length);
    return true;
}

bool CRegExpLiteralNode::DoBacktrack(CRegExpMatchState& state) const
{
    const auto length = std::int32_t(m_text.size());
    state.Move(m_rightToLeft ? length : -length);
    return false;
}

} // namespace tw
