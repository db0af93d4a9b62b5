/*
 * Runs a quantified child as a loop whose progress lives on the match state's choice stack.
 * DoMatch first brings the child to its minimum, then takes further repetitions all at once
 * (greedy), one per backtrack (lazy) or as a block that is not reopened (possessive). DoBacktrack
 * resumes from the entries on top of the stack, so each routine must pop exactly what its
 * counterpart pushed, in reverse order. A single-character child takes the counted routines at the
 * end instead and does not reach MatchChild.
 */
#include "console/core/regex/nodes/RegExpRepeatNode.h"

#include "console/core/regex/nodes/RegExpCharNode.h"

#include <limits>

namespace tw {

CRegExpRepeatNode::CRegExpRepeatNode(
    const CRegExpNode* child, std::int32_t minimum, std::int32_t extra, Behaviour behaviour)
    : m_child(child)
    , m_char(dynamic_cast<const CRegExpCharNode*>(child))
    , m_minimum(minimum)
    , m_extra(extra)
    , m_behaviour(behaviour)
{
    if (m_char == nullptr)
        m_childStart = CRegExpStartInfo::FirstCharsOf(child);
}

bool CRegExpRepeatNode::MatchChild(CRegExpMatchState& state) const
{
    if (m_childStart.HasFirstChars()) {
        const std::int32_t position = state.Position();
        if (position >= state.Length() || !m_childStart.MayStartWith(state.At(position)))
            return false;
    }
    return m_child->Match(state);
}

bool CRegExpRepeatNode::IsUnbounded() const
{
    // Unbounded means that minimum and extra add up to the largest int32: for "{2,}" the extra is
    // 2147483645. The sum in MatchCounted therefore still fits.
    return m_extra == std::numeric_limits<std::int32_t>::max() - m_minimum;
}

bool CRegExpRepeatNode::MayUseMemo() const
{
    return m_char == nullptr && m_behaviour == Behaviour::Greedy && IsUnbounded();
}

bool CRegExpRepeatNode::DoMatch(CRegExpMatchState& state) const
{
    if (m_char != nullptr)
        return MatchCounted(state);
    switch (m_behaviour) {
    case Behaviour::Exact:
        return MatchMinimum(state);
    case Behaviour::Greedy:
        if (!MatchMinimum(state))
            return false;
        Extend(state, 0);
        return true;
    case Behaviour::Lazy:
        if (!MatchMinimum(state))
            return false;
        state.PushChoice(0);
        return true;
    case Behaviour::Possessive:
        return MatchPossessive(state);
    }
    return false;
}

bool CRegExpRepeatNode::DoBacktrack(CRegExpMatchState& state) const
{
    if (m_char != nullptr)
        return BacktrackCounted(state);
    switch (m_behaviour) {
    case Behaviour::Exact:
        return BacktrackMinimum(state);
    case Behaviour::Greedy:
        return GiveBack(state);
    case Behaviour::Lazy:
        if (LazyStep(state))
            return true;
        // LazyStep has popped all its entries when it fails, so only the minimum repetitions are
        // left to vary. A new way for them starts again with no further repetitions.
        if (!BacktrackMinimum(state))
            return false;
        state.PushChoice(0);
        return true;
    case Behaviour::Possessive:
        state.UndoAtomic();
        return false;
    }
    return false;
}

bool CRegExpRepeatNode::MatchMinimum(CRegExpMatchState& state) const
{
    return m_minimum == 0 || FillMinimum(state, 0, false);
}

bool CRegExpRepeatNode::BacktrackMinimum(CRegExpMatchState& state) const
{
    return m_minimum != 0 && FillMinimum(state, m_minimum, true);
}

// With a minimum of 3 and a failing third repetition, `done` is 2: the second is backtracked, then
// the first if that fails. A repetition that finds a new way stays counted, and the loop goes
// forward from there. When `done` reaches 0 every repetition has been given up.
bool CRegExpRepeatNode::FillMinimum(CRegExpMatchState& state, std::int32_t done, bool backtrackFirst) const
{
    bool retreat = backtrackFirst;
    for (;;) {
        if (retreat) {
            // Backtrack the latest repetitions until one finds a new way.
            for (;;) {
                if (done == 0)
                    return false;
                if (m_child->Backtrack(state))
                    break;
                --done;
            }
        }
        if (done == m_minimum)
            return true;
        retreat = !MatchChild(state);
        if (!retreat)
            ++done;
    }
}

bool CRegExpRepeatNode::MatchMoving(CRegExpMatchState& state) const
{
    const std::int32_t before = state.Position();
    if (!MatchChild(state))
        return false;
    // An empty repetition could be repeated without end, so the child is asked for its other ways
    // until one moves the position or none is left.
    while (state.Position() == before) {
        if (!m_child->Backtrack(state))
            return false;
    }
    return true;
}

void CRegExpRepeatNode::Extend(CRegExpMatchState& state, std::int32_t further) const
{
    while (further < m_extra) {
        const std::int32_t before = state.Position();
        if (m_memoSlot >= 0) {
            // A remembered failure ends the loop just as a failed try does; the count is still
            // pushed below, so the repetitions made so far stand.
            if (state.SkipFailedRepetition(m_memoSlot))
                break;
            state.BeginRepetition(m_memoSlot);
        }
        if (!MatchMoving(state)) {
            if (m_memoSlot >= 0)
                state.EndFailedRepetition(m_memoSlot, before);
            break;
        }
        // For "(?:ab)*" on "ababx" the loop pushes positions 0 and 2, then the count 2 on top.
        // GiveBack pops the count first to learn whether a position lies under it.
        state.PushChoice(before);
        ++further;
    }
    state.PushChoice(further);
}

bool CRegExpRepeatNode::GiveBack(CRegExpMatchState& state) const
{
    const std::int32_t further = state.PopChoice();
    if (further == 0) {
        if (!BacktrackMinimum(state))
            return false;
        Extend(state, 0);
        return true;
    }
    const std::int32_t before = state.PopChoice();
    while (m_child->Backtrack(state)) {
        if (state.Position() != before) {
            // Another way for the last repetition; as many more as then fit follow it.
            state.PushChoice(before);
            // The last repetition was replaced, not removed, so the count goes on from `further`
            // unchanged.
            Extend(state, further);
            return true;
        }
    }
    // That repetition is given up, and with it every way on from where it began.
    if (m_memoSlot >= 0)
        state.EndFailedRepetition(m_memoSlot, before);
    // Dropping one repetition is itself a new way: what follows the repeat is now tried from where
    // that repetition began.
    state.PushChoice(further - 1);
    return true;
}

bool CRegExpRepeatNode::LazyStep(CRegExpMatchState& state) const
{
    std::int32_t further = state.PopChoice();
    // One more repetition is tried before any old one is changed, because the present count has
    // already been offered to what follows.
    if (further < m_extra) {
        const std::int32_t before = state.Position();
        if (MatchMoving(state)) {
            state.PushChoice(before);
            state.PushChoice(further + 1);
            return true;
        }
    }
    // Revisit the further repetitions from the last one.
    while (further > 0) {
        const std::int32_t before = state.PopChoice();
        while (m_child->Backtrack(state)) {
            if (state.Position() != before) {
                state.PushChoice(before);
                state.PushChoice(further);
                return true;
            }
        }
        // Unlike GiveBack, this does not stop at the smaller count: a lazy repeat offered it
        // before growing. The next position entry belongs to the repetition before.
        --further;
    }
    return false;
}

bool CRegExpRepeatNode::MatchPossessive(CRegExpMatchState& state) const
{
    const CRegExpMatchState::AtomicStart start = state.StartAtomic();
    const bool matched = MatchMinimum(state);
    if (matched)
        Extend(state, 0);
    // Called on failure too, so that each StartAtomic is closed; on success DoBacktrack later
    // undoes the whole block with UndoAtomic.
    state.KeepAtomic(start, matched);
    return matched;
}

std::int32_t CRegExpRepeatNode::TakeRun(CRegExpMatchState& state, std::int32_t most) const
{
    const std::int32_t count = m_char->CountRun(state, most);
    // The steps are spent before the minimum is checked, so a run that is too short still costs
    // what it counted. The position has not moved then, and -1 keeps that failure apart from a
    // successful run of 0.
    state.Spend(count);
    if (count < m_minimum)
        return -1;
    state.Move(m_char->IsRightToLeft() ? -count : count);
    return count;
}

void CRegExpRepeatNode::Retreat(CRegExpMatchState& state, std::int32_t count) const
{
    state.Move(m_char->IsRightToLeft() ? count : -count);
}

// The choice stack holds the number of characters taken (greedy, lazy, possessive).
bool CRegExpRepeatNode::MatchCounted(CRegExpMatchState& state) const
{
    // For "a{1,3}" the minimum is 1 and the extra 2: greedy and possessive ask for up to 3
    // characters, lazy for 1 and gets the others from BacktrackCounted.
    const std::int32_t most
        = m_behaviour == Behaviour::Exact || m_behaviour == Behaviour::Lazy ? m_minimum : m_minimum + m_extra;
    const std::int32_t count = TakeRun(state, most);
    if (count < 0)
        return false;
    if (m_behaviour != Behaviour::Exact)
        state.PushChoice(count);
    return true;
}

bool CRegExpRepeatNode::BacktrackCounted(CRegExpMatchState& state) const
{
    if (m_behaviour == Behaviour::Exact) {
        Retreat(state, m_minimum);
        return false;
    }
    const std::int32_t count = state.PopChoice();
    // Greedy "a{1,3}" on "aaa" offers 3, then 2, then 1 character; the next call takes the last
    // one back and fails.
    if (m_behaviour == Behaviour::Greedy && count > m_minimum) {
        Retreat(state, 1);
        state.PushChoice(count - 1);
        return true;
    }
    if (m_behaviour == Behaviour::Lazy && count - m_minimum < m_extra && m_char->CountRun(state, 1) == 1) {
        state.Spend(1);
        state.Move(m_char->IsRightToLeft() ? -1 : 1);
        state.PushChoice(count + 1);
        return true;
    }
    // Out of ways, or possessive: all characters taken are given back at once, which returns the
    // position to where the repeat began.
    Retreat(state, count);
    return false;
}

} // namespace tw
