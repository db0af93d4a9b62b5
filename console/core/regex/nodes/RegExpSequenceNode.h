#pragma once
// Children matched one after the other (right to left: last child first).
// When a child fails, the children already matched are backtracked, latest
// first, and the walk goes on from the child after the first that gives a
// new way. Also the container of a capture group: opening marker, body,
// closing marker.

#include "console/core/regex/nodes/RegExpNode.h"

#include <cstddef>
#include <vector>

namespace tw {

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

    std::vector<const CRegExpNode*> m_children; // in walking order
};

} // namespace tw
