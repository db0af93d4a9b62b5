#pragma once
// Matches the empty string once.

#include "console/core/regex/nodes/RegExpNode.h"

namespace tw {

class CRegExpEmptyNode final : public CRegExpNode {
private:
    bool DoMatch(CRegExpMatchState&) const override { return true; }
    bool DoBacktrack(CRegExpMatchState&) const override { return false; }
};

} // namespace tw
