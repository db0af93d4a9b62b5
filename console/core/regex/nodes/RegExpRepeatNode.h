#pragma once
// A quantified child: at least `minimum` and at most minimum + extra
// repetitions, each one call of the child's Match. Repetitions run in a
// loop, so nesting depth does not grow with the subject. Beyond the
// minimum, a repetition that cannot move the position ends the loop.
//
// Choice stack: greedy and lazy keep, per further repetition, the position
// before it, then the number of further repetitions on top; possessive
// keeps the position and capture depth it started with.
//
// A repeat of a single-character node runs as a counted loop instead: it
// takes the run of characters at once and keeps only their number, which
// gives the same ways in the same order.
//
// A greedy repeat without upper bound whose continuation depends on the
// position alone (the pattern gives it a memo slot) keeps a failure memo in
// the state: a further repetition at a position where one already failed,
// with everything after it, is passed over. Nested repeats such as
// "(a+)+b" then try each split of the run once instead of every way of
// splitting it, with the same results, steps and statuses.

#include "console/core/regex/compile/RegExpStartInfo.h"
#include "console/core/regex/nodes/RegExpNode.h"

#include <cstdint>

namespace tw {

class CRegExpCharNode;

class CRegExpRepeatNode final : public CRegExpNode {
public:
    enum class Behaviour { Exact, Greedy, Lazy, Possessive };

    CRegExpRepeatNode(const CRegExpNode* child, std::int32_t minimum, std::int32_t extra, Behaviour behaviour);

    const CRegExpNode* GetChild() const { return m_child; }
    // The child when it matches exactly one character, else null.
    const CRegExpCharNode* GetCharChild() const { return m_char; }
    std::int32_t GetMinimum() const { return m_minimum; }
    // No upper bound ("*", "+", "{n,}").
    bool IsUnbounded() const;
    // Whether a failure memo would serve it: greedy, unbounded, over more than one character.
    bool MayUseMemo() const;
    // Set by the compiler for a repeat whose continuation depends on the position alone.
    void SetMemoSlot(std::int32_t slot) { m_memoSlot = slot; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    // One repetition; fails at once where the child cannot begin.
    bool MatchChild(CRegExpMatchState& state) const;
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

    bool MatchCounted(CRegExpMatchState& state) const;
    bool BacktrackCounted(CRegExpMatchState& state) const;
    // Takes up to `most` characters, none when fewer than the minimum are there; how many it took.
    std::int32_t TakeRun(CRegExpMatchState& state, std::int32_t most) const;
    void Retreat(CRegExpMatchState& state, std::int32_t count) const;

    const CRegExpNode* m_child;
    const CRegExpCharNode* m_char;
    CRegExpStartInfo m_childStart;
    std::int32_t m_minimum;
    std::int32_t m_extra;
    Behaviour m_behaviour;
    std::int32_t m_memoSlot = -1; // -1: no memo
};

} // namespace tw
