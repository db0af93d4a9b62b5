#include "console/core/regex/nodes/RegExpClassNode.h"

#include <algorithm>

namespace tw {

CRegExpClassNode::CRegExpClassNode(bool rightToLeft, bool positive)
    : m_rightToLeft(rightToLeft)
    , m_positive(positive)
{
}

bool CRegExpClassNode::DoMatch(CRegExpMatchState& state) const
{
    const std::int32_t position = state.Position();
    if (m_rightToLeft ? position <= 0 : position >= state.Length())
        return false;
    const char16_t c = state.At(m_rightToLeft ? position - 1 : position);
    if (IsMember(c, state) != m_positive)
        return false;
    state.Move(m_rightToLeft ? -1 : 1);
    return true;
}

bool CRegExpClassNode::DoBacktrack(CRegExpMatchState& state) const
{
    state.Move(m_rightToLeft ? 1 : -1);
    return false;
}

bool CRegExpClassNode::IsMember(char16_t c, CRegExpMatchState& state) const
{
    if (std::any_of(m_ranges.begin(), m_ranges.end(), [c](const Range& r) { return r.first <= c && c <= r.second; }))
        return true;
    if (std::find(m_singles.begin(), m_singles.end(), c) != m_singles.end())
        return true;
    const std::int32_t position = state.Position();
    for (const CRegExpNode* node : m_subNodes) {
        // Sub-nodes are classes: they push nothing, and the position goes back after the test.
        if (node->Match(state)) {
            state.SetPosition(position);
            return true;
        }
    }
    return false;
}

} // namespace tw
