#pragma once
// A look-ahead or look-behind: the sub-pattern is tried at the position
// (a look-behind's sub-pattern was compiled right to left) and the
// position is restored. It is atomic: its choices are dropped. Captures
// made inside a positive look-around stay visible until it is backtracked.

#include "console/core/regex/nodes/RegExpNode.h"

namespace tw {

class CRegExpLookaroundNode final : public CRegExpNode {
public:
    CRegExpLookaroundNode(const CRegExpNode* subPattern, bool positive);

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    const CRegExpNode* m_subPattern;
    bool m_positive;
};

} // namespace tw
