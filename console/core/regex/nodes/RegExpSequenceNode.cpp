/*
 * Matches a list of children in order and, when one fails, looks backwards for the nearest earlier
 * child with another way. The sequence pushes nothing of its own: a matched sequence has all its
 * children matched, so DoBacktrack can start behind the last one.
 */
#include "console/core/regex/nodes/RegExpSequenceNode.h"

#include "console/core/regex/nodes/RegExpCharNode.h"

#include <algorithm>
#include <utility>

namespace tw {

CRegExpSequenceNode::CRegExpSequenceNode(std::vector<const CRegExpNode*> children, bool rightToLeft)
    : m_children(std::move(children))
{
    // Kept in walking order: right to left the last child comes first.
    if (rightToLeft)
        std::reverse(m_children.begin(), m_children.end());
    // Built after the reversal, since both vectors are read with the same index.
    for (const CRegExpNode* child : m_children)
        m_chars.push_back(dynamic_cast<const CRegExpCharNode*>(child));
}

bool CRegExpSequenceNode::MatchChild(CRegExpMatchState& state, std::size_t index) const
{
    if (const CRegExpCharNode* single = m_chars[index]) {
        state.Spend(1);
        return single->TakeOne(state);
    }
    return m_children[index]->Match(state);
}

bool CRegExpSequenceNode::BacktrackChild(CRegExpMatchState& state, std::size_t index) const
{
    if (const CRegExpCharNode* single = m_chars[index]) {
        // Giving a character back costs a step as well, and fails because a single character has
        // no second way.
        state.Spend(1);
        single->GiveBackOne(state);
        return false;
    }
    return m_children[index]->Backtrack(state);
}

bool CRegExpSequenceNode::DoMatch(CRegExpMatchState& state) const
{
    return WalkFrom(state, 0);
}

bool CRegExpSequenceNode::DoBacktrack(CRegExpMatchState& state) const
{
    std::size_t found = 0;
    return RetreatFrom(state, m_children.size(), found) && WalkFrom(state, found + 1);
}

bool CRegExpSequenceNode::WalkFrom(CRegExpMatchState& state, std::size_t next) const
{
    while (next < m_children.size()) {
        if (MatchChild(state, next)) {
            ++next;
            continue;
        }
        std::size_t found = 0;
        // The failed child itself is not backtracked. If child 2 fails, child 1 has no other way
        // and child 0 has one, `found` is 0 and the walk resumes at 1.
        if (!RetreatFrom(state, next, found))
            return false;
        next = found + 1;
    }
    return true;
}

bool CRegExpSequenceNode::RetreatFrom(CRegExpMatchState& state, std::size_t next, std::size_t& found) const
{
    while (next > 0) {
        --next;
        if (BacktrackChild(state, next)) {
            found = next;
            return true;
        }
    }
    return false;
}

} // namespace tw
