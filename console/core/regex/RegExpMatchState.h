#pragma once
// The run-time data of a search: the subject, the current position, the
// choice stack where nodes keep what they need to backtrack, the capture
// stack and the index of each group's newest capture record. Nodes never
// change after compilation; everything a search changes lives here, so one
// compiled pattern serves any number of threads, each with its own state.
//
// Every search runs within limits (CRegExpLimits): a number of steps, a
// memory budget for the stacks and a depth of nested node calls. A search
// that reaches one gives up: it reports no match and GetStatus() says why.
// Steps count work done: a node tried or undone is one step, a counted loop
// one step per character it reads. Start positions the search skips (see
// CRegExpPattern::Search) cost nothing.
//
// The state also keeps a failure memo for the repeats the pattern marks
// (CRegExpRepeatNode): where a further repetition of such a repeat began at
// a position and every way on from there failed, the next one to begin at
// that position fails the same way. The memo keeps what that work cost (its
// steps and how far it took the stacks), so a repetition it passes over
// counts exactly as if it had been tried: every search ends with the same
// result and the same status, only sooner. Where the cost would reach a
// limit, the repetition is tried for real, so the limit is met at the same
// point.

#include "base/Result.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

class CRegExpNode;
class CRegExpResult;

struct CRegExpLimits {
    std::int64_t steps = 0; // node tries and undos and characters read by counted loops, over all start positions
    std::int64_t stackBytes = 0; // choice and capture stacks together
    std::int32_t depth = 0; // nested node calls, re-entries through recursions included

    // The defaults for a subject of `length` characters: 10 million steps
    // plus 100 per character, 64 MiB plus 64 bytes per character, depth 2000.
    static CRegExpLimits ForSubject(std::size_t length);
};

// One capture record. `previous` links a group's records so that cutting
// the capture stack back restores each group's newest record.
struct CRegExpCapture {
    std::int32_t group;
    std::int32_t start;
    std::int32_t end; // -1 while the group is open
    std::int32_t nesting; // below 0 while the open group is re-entered through a recursion
    std::int32_t previous; // capture-stack index of the group's record before this one, -1 for none
};

class CRegExpMatchState {
public:
    CRegExpMatchState();
    ~CRegExpMatchState();
    CRegExpMatchState(const CRegExpMatchState&) = delete;
    CRegExpMatchState& operator=(const CRegExpMatchState&) = delete;

    // --- For callers of CRegExpPattern::Search.
    // Use `limits` for the following searches instead of the defaults for each subject.
    void SetLimits(const CRegExpLimits& limits);
    // False: every start position is tried in turn, with none skipped (for comparing
    // results; a skip never changes one). True by default.
    void SetStartShortcuts(bool use) { m_startShortcuts = use; }
    bool UsesStartShortcuts() const { return m_startShortcuts; }
    // False: repeats keep no failure memo and try every repetition (for comparing results, steps and
    // statuses; the memo never changes one). True by default.
    void SetFailureMemo(bool use) { m_failureMemo = use; }
    // Ok, or why the latest search gave up.
    const Status& GetStatus() const { return m_status; }
    // Where the latest search began, or after a match where the match ended.
    std::int32_t GetSearchStart() const { return m_searchStart; }

    // --- For the search driver.
    // Takes the subject (which must outlive the search) and sets the position and search start;
    // `memoSlots` repeats of the pattern keep a failure memo.
    void Begin(std::u16string_view subject, std::int32_t position, std::int32_t groupCount, std::int32_t memoSlots = 0);
    // Tries `root` at `start`. False when it does not match there or the search gave up.
    bool TryAt(const CRegExpNode& root, std::int32_t start);
    // Ends the search without trying anything.
    void Refuse(std::string why);
    // After TryAt returned true: the result, smaller position of each group first.
    CRegExpResult TakeResult();

    // --- For the nodes.
    std::int32_t Length() const { return std::int32_t(m_subject.size()); }
    char16_t At(std::int32_t index) const { return m_subject[std::size_t(index)]; }
    const char16_t* Data() const { return m_subject.data(); }
    std::int32_t Position() const { return m_position; }
    void SetPosition(std::int32_t position) { m_position = position; }
    void Move(std::int32_t delta) { m_position += delta; }
    // Counts `steps` more steps of work.
    void Spend(std::int64_t steps)
    {
        m_stepsLeft -= steps;
        if (m_stepsLeft < 0) [[unlikely]]
            GiveUpSteps();
    }
    std::int32_t GroupCount() const { return std::int32_t(m_groupIndex.size()) - 1; }

    void PushChoice(std::int32_t value)
    {
        if (m_choiceCount == m_choices.size()) [[unlikely]]
            GrowChoices();
        m_choices[m_choiceCount++] = value;
        m_choicePeak = std::max(m_choicePeak, m_choiceCount);
    }
    std::int32_t PopChoice() { return m_choices[--m_choiceCount]; }
    std::int32_t ChoiceDepth() const { return std::int32_t(m_choiceCount); }
    void CutChoices(std::int32_t depth);

    // Atomic stretches (atomic groups, possessive repeats): what they started from,
    // then KeepAtomic drops the choices made inside and, after a match, keeps
    // what UndoAtomic needs to take the whole stretch back.
    struct AtomicStart {
        std::int32_t position;
        std::int32_t choiceDepth;
        std::int32_t captureDepth;
    };
    AtomicStart StartAtomic() const { return { m_position, ChoiceDepth(), CaptureDepth() }; }
    void KeepAtomic(const AtomicStart& start, bool matched);
    void UndoAtomic();

    // Opens a new record for `group` at the current position.
    void PushCapture(std::int32_t group)
    {
        if (m_captureCount == m_captures.size()) [[unlikely]]
            GrowCaptures();
        std::int32_t& newest = m_groupIndex[std::size_t(group)];
        m_captures[m_captureCount] = { group, m_position, -1, 0, newest };
        newest = std::int32_t(m_captureCount++);
        m_capturePeak = std::max(m_capturePeak, m_captureCount);
    }
    // The group's newest record, or null when it has none (or the number is out of range).
    CRegExpCapture* NewestCapture(std::int32_t group)
    {
        if (group < 0 || std::size_t(group) >= m_groupIndex.size())
            return nullptr;
        const std::int32_t index = m_groupIndex[std::size_t(group)];
        return index < 0 ? nullptr : &m_captures[std::size_t(index)];
    }
    // Removes the group's newest record, which must be the top of the capture stack.
    void PopNewestCapture(std::int32_t group)
    {
        std::int32_t& newest = m_groupIndex[std::size_t(group)];
        if (newest == std::int32_t(m_captureCount) - 1)
            newest = m_captures[--m_captureCount].previous;
    }
    std::int32_t CaptureDepth() const { return std::int32_t(m_captureCount); }
    // Removes records down to `depth`, giving each group back its previous record.
    void CutCaptures(std::int32_t depth);

    // The failure memo of repeat `slot`, for a further repetition about to begin at the position.
    // True: it is known to fail; its cost has been counted and the caller goes on as if it had failed.
    bool SkipFailedRepetition(std::int32_t slot);
    // The repetition is tried: its cost counts from here.
    void BeginRepetition(std::int32_t slot);
    // The repetition that began at `position` failed, every way on from it included.
    void EndFailedRepetition(std::int32_t slot, std::int32_t position);

    // Marks `target` as entered at `position` through a recursion. False when
    // it is already entered there: that path would recurse without end.
    bool EnterRecursion(const CRegExpNode* target, std::int32_t position);
    void LeaveRecursion() { m_recursions.pop_back(); }

    // Brackets every node operation: counts a step and a level of depth.
    class Call {
    public:
        explicit Call(CRegExpMatchState& state)
            : m_state(state)
        {
            if (--state.m_stepsLeft < 0) [[unlikely]]
                state.GiveUpSteps();
            if (++state.m_depth > state.m_limits.depth) [[unlikely]]
                state.GiveUpDepth();
        }
        ~Call() { --m_state.m_depth; }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        CRegExpMatchState& m_state;
    };

private:
    [[noreturn]] void GiveUpSteps();
    [[noreturn]] void GiveUpDepth();
    [[noreturn]] void GiveUp(std::string why);
    void GrowChoices();
    void GrowCaptures();
    void CheckStackBytes(std::size_t choiceCapacity, std::size_t captureCapacity);

    // One repetition in the memo. While it is tried: the steps left, the stack depths and the
    // stack peaks of the work around it when it began. Once it failed: its steps and how far
    // above its starting depths it took each stack.
    struct MemoEntry {
        std::uint32_t generation = 0; // the search it belongs to; an older one is unknown
        bool failed = false;
        std::int64_t steps = 0;
        std::int32_t choices = 0;
        std::int32_t captures = 0;
        std::int32_t choicePeak = 0;
        std::int32_t capturePeak = 0;
    };
    // The memo stays off where it would take more than this.
    static constexpr std::size_t kMaxMemoBytes = std::size_t(16) << 20;
    // The entry of the repetition of `slot` that begins at `position`, null while the memo is off.
    MemoEntry* Memo(std::int32_t slot, std::int32_t position);

    std::vector<std::int32_t> m_choices; // sized to its capacity; the stack is the first m_choiceCount
    std::size_t m_choiceCount = 0;
    std::vector<CRegExpCapture> m_captures; // sized to its capacity; the stack is the first m_captureCount
    std::size_t m_captureCount = 0;
    // The deepest each stack has been since the repetition tried last began (or since the start position).
    std::size_t m_choicePeak = 0;
    std::size_t m_capturePeak = 0;
    std::vector<std::int32_t> m_groupIndex;
    std::vector<MemoEntry> m_memo; // per slot, one entry per position 0 to the length
    std::int32_t m_memoSlots = 0;
    std::uint32_t m_memoGeneration = 0;
    std::vector<std::pair<const CRegExpNode*, std::int32_t>> m_recursions;
    std::int32_t m_position = 0;
    std::int32_t m_searchStart = 0;
    std::u16string_view m_subject;

    bool m_ownLimits = false;
    bool m_startShortcuts = true;
    bool m_failureMemo = true;
    CRegExpLimits m_limits;
    std::int64_t m_stepsLeft = 0;
    std::int32_t m_depth = 0;
    Status m_status;
};

} // namespace tw
