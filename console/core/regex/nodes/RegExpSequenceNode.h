#pragma once
// Children matched one after the other (right to left: last child first).
// When a child fails, the children already matched are backtracked, latest
// first, and the walk goes on from the child after the first that gives a
// new way. Single-character children are tried in line, each one step.

#include "console/core/regex/nodes/RegExpNode.h"

#include <cstddef>
#include <vector>

namespace tw {

class CRegExpCharNode;

class CRegExpSequenceNode final : public CRegExpNode {
public:
    CRegExpSequenceNode(std::vector<const CRegExpNode*> children, bool rightToLeft);

    // In walking order.
    const std::vector<const CRegExpNode*>& GetChildren() const { return m_children; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;
    // Matches the children from the `next`-th in walking order on.
    bool WalkFrom(CRegExpMatchState& state, std::size_t next) const;
    // Backtracks the children before the `next`-th, latest first; the walking index of the one that gave a new way.
    bool RetreatFrom(CRegExpMatchState& state, std::size_t next, std::size_t& found) const;

    bool MatchChild(CRegExpMatchState& state, std::size_t index) const;
    bool BacktrackChild(CRegExpMatchState& state, std::size_t index) const;

    std::vector<const CRegExpNode*> m_children; // in walking order
    std::vector<const CRegExpCharNode*> m_chars; // the same children where they are single characters, else null
};

} // namespace tw
