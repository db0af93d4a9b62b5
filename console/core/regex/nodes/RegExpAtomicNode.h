#pragma once
// "(?>...)": the sub-pattern's first match is kept and never revisited;
// backtracking into it undoes it as a whole.

#include "console/core/regex/nodes/RegExpNode.h"

namespace tw {

class CRegExpAtomicNode final : public CRegExpNode {
public:
    explicit CRegExpAtomicNode(const CRegExpNode* subPattern);

    const CRegExpNode* GetSubPattern() const { return m_subPattern; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    const CRegExpNode* m_subPattern;
};

} // namespace tw
