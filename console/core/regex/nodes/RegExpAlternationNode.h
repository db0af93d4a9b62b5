#pragma once
// Alternatives tried in pattern order; the first that matches wins, and
// backtracking moves on to the next ones. Keeps the index of the
// alternative in use on the choice stack.

#include "console/core/regex/nodes/RegExpNode.h"

#include <vector>

namespace tw {

class CRegExpAlternationNode final : public CRegExpNode {
public:
    explicit CRegExpAlternationNode(std::vector<const CRegExpNode*> alternatives);

    const std::vector<const CRegExpNode*>& GetAlternatives() const { return m_alternatives; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;
    bool MatchFrom(CRegExpMatchState& state, std::size_t first) const;

    std::vector<const CRegExpNode*> m_alternatives;
};

} // namespace tw
