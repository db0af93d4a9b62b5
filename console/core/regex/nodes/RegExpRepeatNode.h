#pragma once
// A quantified child: at least `minimum` and at most minimum + extra
// repetitions, each one call of the child's Match. Repetitions run in a
// loop, so nesting depth does not grow with the subject. Beyond the
// minimum, a repetition that cannot move the position ends the loop.
//
// Choice stack: greedy and lazy keep, per further repetition, the position
// before it, then the number of further repetitions on top; possessive
// keeps the position and capture depth it started with.

#include "console/core/regex/nodes/RegExpNode.h"

#include <cstdint>

namespace tw {

class CRegExpRepeatNode final : public CRegExpNode {
public:
    enum class Behaviour { Exact, Greedy, Lazy, Possessive };

    CRegExpRepeatNode(const CRegExpNode* child, std::int32_t minimum, std::int32_t extra, Behaviour behaviour);

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    bool MatchMinimum(CRegExpMatchState& state) const;
    bool BacktrackMinimum(CRegExpMatchState& state) const;
    // Brings `done` completed repetitions up to the minimum, first backtracking the latest when asked.
    bool FillMinimum(CRegExpMatchState& state, std::int32_t done, bool backtrackFirst) const;
    // One further repetition that moves the position, or false with nothing left behind.
    bool MatchMoving(CRegExpMatchState& state) const;
    // Adds further repetitions to the `further` made so far, greedily.
    void Extend(CRegExpMatchState& state, std::int32_t further) const;
    bool GiveBack(CRegExpMatchState& state) const;
    bool LazyStep(CRegExpMatchState& state) const;
    bool MatchPossessive(CRegExpMatchState& state) const;

    const CRegExpNode* m_child;
    std::int32_t m_minimum;
    std::int32_t m_extra;
    Behaviour m_behaviour;
};

} // namespace tw
