#include "console/core/regex/nodes/RegExpRecursionNode.h"

#include <utility>

namespace tw {

CRegExpRecursionNode::CRegExpRecursionNode(std::int32_t groupNumber, std::u16string groupName)
    : m_groupNumber(groupNumber)
    , m_groupName(std::move(groupName))
{
}

void CRegExpRecursionNode::Resolve(std::int32_t groupNumber, const CRegExpNode* target)
{
    m_groupNumber = groupNumber;
    m_target = target;
}

bool CRegExpRecursionNode::DoMatch(CRegExpMatchState& state) const
{
    if (m_target == nullptr)
        return true;
    const std::int32_t position = state.Position();
    if (!state.EnterRecursion(m_target, position))
        return false;
    const bool matched = m_target->Match(state);
    state.LeaveRecursion();
    if (matched)
        state.PushChoice(position); // where it was entered, for the guard while backtracking
    return matched;
}

bool CRegExpRecursionNode::DoBacktrack(CRegExpMatchState& state) const
{
    if (m_target == nullptr)
        return false;
    const std::int32_t position = state.PopChoice();
    // The same entries are active as when this path was matched, so this one is free again;
    // the target is backtracked either way so that it undoes what it did.
    const bool entered = state.EnterRecursion(m_target, position);
    const bool matched = m_target->Backtrack(state);
    if (entered)
        state.LeaveRecursion();
    if (matched)
        state.PushChoice(position);
    return matched;
}

} // namespace tw
