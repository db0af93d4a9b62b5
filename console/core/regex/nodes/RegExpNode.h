#pragma once
// A node of a compiled pattern. Match tries the node's first way to match at
// the state's position; Backtrack undoes the node's latest way and tries its
// next one. A node that returns false from Backtrack has undone everything
// it did, and Backtrack is only called on a node whose Match or Backtrack
// last returned true. What a node needs to backtrack goes on the state's
// choice stack, so calls must come in last-in, first-out order.
//
// Nodes are immutable once compiled (the compiler sets their numbers and
// targets before the first search) and are owned by their CRegExpPattern.

#include "console/core/regex/RegExpMatchState.h"

namespace tw {

class CRegExpNode {
public:
    virtual ~CRegExpNode() = default;

    // Both may end the search through the state's limits.
    bool Match(CRegExpMatchState& state) const
    {
        CRegExpMatchState::Call call(state);
        return DoMatch(state);
    }
    bool Backtrack(CRegExpMatchState& state) const
    {
        CRegExpMatchState::Call call(state);
        return DoBacktrack(state);
    }

private:
    virtual bool DoMatch(CRegExpMatchState& state) const = 0;
    virtual bool DoBacktrack(CRegExpMatchState& state) const = 0;
};

} // namespace tw
