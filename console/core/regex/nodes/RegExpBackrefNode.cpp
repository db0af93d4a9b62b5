/*
 * Finds the group's newest capture, compares its text with the subject at the position and moves
 * over it. The old position goes on the choice stack, so backtracking restores it and has no
 * second way to offer.
 */
#include "console/core/regex/nodes/RegExpBackrefNode.h"

#include "console/core/regex/RegExpChars.h"

#include <algorithm>
#include <utility>

namespace tw {

CRegExpBackrefNode::CRegExpBackrefNode(std::int32_t number, bool rightToLeft, bool noCase, std::u16string name)
    : m_number(number)
    , m_rightToLeft(rightToLeft)
    , m_noCase(noCase)
    , m_name(std::move(name))
{
}

bool CRegExpBackrefNode::DoMatch(CRegExpMatchState& state) const
{
    const CRegExpCapture* record = state.NewestCapture(m_number);
    if (record == nullptr)
        return false;
    const std::int32_t position = state.Position();
    const std::int32_t end = record->end < 0 ? position : record->end;
    // A group captured right to left has its start above its end, so the two are sorted: start 5
    // and end 2 give low 2 and length 3.
    const std::int32_t low = std::min(record->start, end);
    const std::int32_t length = std::max(record->start, end) - low;
    const std::int32_t from = m_rightToLeft ? position - length : position;
    if (from < 0 || from + length > state.Length())
        return false;
    if (!rex::EqualText(state.Data() + low, state.Data() + from, std::size_t(length), m_noCase))
        return false;
    state.PushChoice(position);
    state.Move(m_rightToLeft ? -length : length);
    return true;
}

bool CRegExpBackrefNode::DoBacktrack(CRegExpMatchState& state) const
{
    state.SetPosition(state.PopChoice());
    return false;
}

} // namespace tw
