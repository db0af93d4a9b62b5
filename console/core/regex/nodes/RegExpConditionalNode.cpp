/*
 * Picks a branch by the condition, matches it and records two choices above the branch's own: the
 * capture depth from before the condition, then which branch ran. Backtracking pops them in
 * reverse and retries only that branch; the condition is not evaluated again.
 */
#include "console/core/regex/nodes/RegExpConditionalNode.h"

#include <utility>

namespace tw {

CRegExpConditionalNode::CRegExpConditionalNode(std::int32_t groupNumber, std::u16string groupName,
    const CRegExpNode* condition, const CRegExpNode* yes, const CRegExpNode* no)
    : m_groupNumber(groupNumber)
    , m_groupName(std::move(groupName))
    , m_condition(condition)
    , m_yes(yes)
    , m_no(no)
{
}

void CRegExpConditionalNode::UseGroup(std::int32_t groupNumber)
{
    m_groupNumber = groupNumber;
    m_condition = nullptr;
}

bool CRegExpConditionalNode::DoMatch(CRegExpMatchState& state) const
{
    // Taken before the condition runs, so that a failing branch also removes the captures the
    // condition made.
    const std::int32_t captureDepth = state.CaptureDepth();
    const bool yes = ConditionHolds(state);
    const CRegExpNode* branch = Branch(yes);
    if (branch != nullptr && !branch->Match(state)) {
        state.CutCaptures(captureDepth);
        return false;
    }
    state.PushChoice(captureDepth);
    state.PushChoice(yes ? 1 : 0);
    return true;
}

bool CRegExpConditionalNode::DoBacktrack(CRegExpMatchState& state) const
{
    const bool yes = state.PopChoice() != 0;
    const std::int32_t captureDepth = state.PopChoice();
    const CRegExpNode* branch = Branch(yes);
    if (branch != nullptr && branch->Backtrack(state)) {
        state.PushChoice(captureDepth);
        state.PushChoice(yes ? 1 : 0);
        return true;
    }
    state.CutCaptures(captureDepth);
    return false;
}

bool CRegExpConditionalNode::ConditionHolds(CRegExpMatchState& state) const
{
    if (m_groupNumber >= 0)
        return state.NewestCapture(m_groupNumber) != nullptr;
    if (m_condition == nullptr)
        return true;
    const std::int32_t position = state.Position();
    const std::int32_t choiceDepth = state.ChoiceDepth();
    const bool holds = m_condition->Match(state);
    // The condition's choices are dropped and the position is put back, since the branch starts
    // where the condition did. Captures the condition made stay for the branch to refer to.
    state.CutChoices(choiceDepth);
    state.SetPosition(position);
    return holds;
}

} // namespace tw
