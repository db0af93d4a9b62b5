/*
 * Brackets the sub-pattern's match between StartAtomic and KeepAtomic, which is told whether it
 * matched. Backtracking never calls the sub-pattern again: UndoAtomic takes the match back and the
 * node fails.
 */
#include "console/core/regex/nodes/RegExpAtomicNode.h"

namespace tw {

CRegExpAtomicNode::CRegExpAtomicNode(const CRegExpNode* subPattern)
    : m_subPattern(subPattern)
{
}

bool CRegExpAtomicNode::DoMatch(CRegExpMatchState& state) const
{
    const CRegExpMatchState::AtomicStart start = state.StartAtomic();
    const bool matched = m_subPattern->Match(state);
    state.KeepAtomic(start, matched);
    return matched;
}

bool CRegExpAtomicNode::DoBacktrack(CRegExpMatchState& state) const
{
    state.UndoAtomic();
    return false;
}

} // namespace tw
