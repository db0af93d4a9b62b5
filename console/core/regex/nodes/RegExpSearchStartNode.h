#pragma once
// "\G": matches where the search began.

#include "console/core/regex/nodes/RegExpNode.h"

namespace tw {

class CRegExpSearchStartNode final : public CRegExpNode {
private:
    bool DoMatch(CRegExpMatchState& state) const override { return state.Position() == state.GetSearchStart(); }
    bool DoBacktrack(CRegExpMatchState&) const override { return false; }
};

} // namespace tw
