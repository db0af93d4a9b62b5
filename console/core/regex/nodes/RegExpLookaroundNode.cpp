/*
 * Runs the sub-pattern once, then drops its choices and restores the position whatever the
 * outcome. Only the capture depth is pushed, so backtracking removes the captures and fails.
 */
#include "console/core/regex/nodes/RegExpLookaroundNode.h"

namespace tw {

CRegExpLookaroundNode::CRegExpLookaroundNode(const CRegExpNode* subPattern, bool positive)
    : m_subPattern(subPattern)
    , m_positive(positive)
{
}

bool CRegExpLookaroundNode::DoMatch(CRegExpMatchState& state) const
{
    const std::int32_t position = state.Position();
    const std::int32_t choiceDepth = state.ChoiceDepth();
    const std::int32_t captureDepth = state.CaptureDepth();
    const bool holds = m_subPattern->Match(state) == m_positive;
    state.CutChoices(choiceDepth);
    state.SetPosition(position);
    if (!holds) {
        // A negative look-around gets here when its sub-pattern matched, so the captures of that
        // match must go.
        state.CutCaptures(captureDepth);
        return false;
    }
    state.PushChoice(captureDepth);
    return true;
}

bool CRegExpLookaroundNode::DoBacktrack(CRegExpMatchState& state) const
{
    state.CutCaptures(state.PopChoice());
    return false;
}

} // namespace tw
