/*
 * Tries the alternatives in order and leaves the winner's index on the choice stack, above
 * whatever that alternative pushed itself. Backtracking pops the index first, so the alternative
 * then finds its own choices on top.
 */
#include "console/core/regex/nodes/RegExpAlternationNode.h"

#include <utility>

namespace tw {

CRegExpAlternationNode::CRegExpAlternationNode(std::vector<const CRegExpNode*> alternatives)
    : m_alternatives(std::move(alternatives))
{
}

bool CRegExpAlternationNode::DoMatch(CRegExpMatchState& state) const
{
    return MatchFrom(state, 0);
}

bool CRegExpAlternationNode::DoBacktrack(CRegExpMatchState& state) const
{
    const auto index = std::size_t(state.PopChoice());
    if (m_alternatives[index]->Backtrack(state)) {
        state.PushChoice(std::int32_t(index));
        return true;
    }
    // The alternative that failed has undone itself, so the next one starts from the same
    // position.
    return MatchFrom(state, index + 1);
}

bool CRegExpAlternationNode::MatchFrom(CRegExpMatchState& state, std::size_t first) const
{
    for (std::size_t i = first; i < m_alternatives.size(); ++i) {
        if (m_alternatives[i]->Match(state)) {
            state.PushChoice(std::int32_t(i));
            return true;
        }
    }
    return false;
}

} // namespace tw
