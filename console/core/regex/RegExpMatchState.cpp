/*
 * Carries the changing data of one backtracking search. Begin sets up a subject, TryAt runs the
 * node tree at one start position, and TakeResult reads the capture records, which it must do
 * before the next TryAt cuts them. A limit ends the search by throwing from GiveUp; TryAt turns
 * that into false, so a driver tells a failed start from a finished search by GetStatus(). The
 * repetition methods share the memo table and both stack peaks, and replay the recorded cost of a
 * known failure instead of trying it again.
 */
#include "console/core/regex/RegExpMatchState.h"

#include "console/core/regex/RegExpResult.h"
#include "console/core/regex/nodes/RegExpNode.h"

#include <algorithm>
#include <new>

namespace tw {

namespace {

// Unwinds a search that reached one of its limits; TryAt catches it.
struct SearchGaveUp { };

constexpr std::int64_t kBaseSteps = 10'000'000;
constexpr std::int64_t kStepsPerChar = 100;
constexpr std::int64_t kBaseStackBytes = std::int64_t(64) << 20;
constexpr std::int64_t kStackBytesPerChar = 64;
constexpr std::int32_t kDepth = 2000;

} // namespace

// A subject of 1,000 characters gets 10,100,000 steps and 67,172,864 bytes. The depth does not
// grow with the subject, since nested node calls use the native stack.
CRegExpLimits CRegExpLimits::ForSubject(std::size_t length)
{
    const auto chars = std::int64_t(length);
    return { kBaseSteps + kStepsPerChar * chars, kBaseStackBytes + kStackBytesPerChar * chars, kDepth };
}

CRegExpMatchState::CRegExpMatchState() = default;
CRegExpMatchState::~CRegExpMatchState() = default;

// Once called, the limits hold for each later Begin on this state; the step budget itself is only
// reloaded there.
void CRegExpMatchState::SetLimits(const CRegExpLimits& limits)
{
    m_limits = limits;
    m_ownLimits = true;
}

void CRegExpMatchState::Begin(
    std::u16string_view subject, std::int32_t position, std::int32_t groupCount, std::int32_t memoSlots)
{
    m_subject = subject;
    m_position = position;
    m_searchStart = position;
    m_status = Status::ok();
    if (!m_ownLimits)
        m_limits = CRegExpLimits::ForSubject(subject.size());
    m_stepsLeft = m_limits.steps;
    m_choiceCount = 0;
    m_captureCount = 0;
    // Dropping the index together with both counts is enough to forget old records; the stack
    // vectors keep their size for reuse.
    m_groupIndex.assign(std::size_t(groupCount) + 1, -1);
    // A new generation forgets the entries of earlier searches without clearing them.
    m_memoSlots = m_failureMemo ? memoSlots : 0;
    // After 2^32 searches the counter wraps to 0, the value of untouched entries. Clearing the
    // table then keeps very old entries from passing as current ones.
    if (++m_memoGeneration == 0) {
        m_memo.clear();
        m_memoGeneration = 1;
    }
}

// Steps spent and memo entries carry over from one start position to the next; stacks, recursions
// and depth do not.
bool CRegExpMatchState::TryAt(const CRegExpNode& root, std::int32_t start)
{
    m_choiceCount = 0;
    m_recursions.clear();
    // A Call whose constructor throws never runs its destructor, so after a depth give-up the
    // count would stay one too high.
    m_depth = 0;
    m_position = start;
    try {
        // Group 0's record stays at the bottom of the capture stack from one start position to the next.
        if (m_captureCount == 0)
            PushCapture(0);
        else
            CutCaptures(1);
        m_captures[0] = { 0, start, -1, -1, -1 };
        m_groupIndex[0] = 0;
        m_choicePeak = m_choiceCount;
        m_capturePeak = m_captureCount;
        return root.Match(*this);
    } catch (const SearchGaveUp&) {
        return false;
    } catch (const std::bad_alloc&) {
        m_status = Status::error("regular expression search ran out of memory");
        return false;
    }
}

void CRegExpMatchState::Refuse(std::string why)
{
    m_status = Status::error(std::move(why));
}

// Two groups give 2 + 2 * 3 = 8 elements: the 1, the group count, then a pair for each of groups 0
// to 2. A match that ran right to left from 5 to 2 is stored as 2, 5.
CRegExpResult CRegExpMatchState::TakeResult()
{
    m_searchStart = m_position;
    m_captures[0].end = m_position;
    std::vector<std::int32_t> elements;
    elements.reserve(2 + 2 * m_groupIndex.size());
    elements.push_back(1);
    elements.push_back(GroupCount());
    for (const std::int32_t index : m_groupIndex) {
        // A record still open here belongs to a group that never closed on this path.
        if (index >= 0 && m_captures[std::size_t(index)].end >= 0) {
            const CRegExpCapture& record = m_captures[std::size_t(index)];
            elements.push_back(std::min(record.start, record.end));
            elements.push_back(std::max(record.start, record.end));
        } else {
            elements.push_back(-1);
            elements.push_back(-1);
        }
    }
    return CRegExpResult(std::move(elements));
}

void CRegExpMatchState::CutChoices(std::int32_t depth)
{
    if (std::size_t(depth) < m_choiceCount)
        m_choiceCount = std::size_t(depth);
}

// A stretch begun at position 4 with 10 choices and 3 captures ends, when matched, with 12
// choices: the old 10, then 4, then 3. After a failure only the choices are cut; position and
// captures stay as they are.
void CRegExpMatchState::KeepAtomic(const AtomicStart& start, bool matched)
{
    CutChoices(start.choiceDepth);
    if (matched) {
        PushChoice(start.position);
        PushChoice(start.captureDepth);
    }
}

// Pops in the reverse order of KeepAtomic's pushes, so the choice stack must be back at exactly
// that height.
void CRegExpMatchState::UndoAtomic()
{
    const std::int32_t captureDepth = PopChoice();
    m_position = PopChoice();
    CutCaptures(captureDepth);
}

// Goes from the newest record down, so a group with several cut records ends on its oldest one's
// predecessor. With records of a group at 3 and 5, cutting to 4 makes 3 its newest again.
void CRegExpMatchState::CutCaptures(std::int32_t depth)
{
    while (m_captureCount > std::size_t(depth)) {
        const CRegExpCapture& record = m_captures[--m_captureCount];
        m_groupIndex[std::size_t(record.group)] = record.previous;
    }
}

CRegExpMatchState::MemoEntry* CRegExpMatchState::Memo(std::int32_t slot, std::int32_t position)
{
    const std::size_t positions = m_subject.size() + 1;
    const std::size_t entries = std::size_t(m_memoSlots) * positions;
    if (slot >= m_memoSlots || entries > kMaxMemoBytes / sizeof(MemoEntry))
        return nullptr;
    if (m_memo.size() < entries) {
        try {
            m_memo.resize(entries);
        } catch (const std::bad_alloc&) {
            m_memoSlots = 0; // the search goes on without it
            return nullptr;
        }
    }
    // With 100 characters there are 101 positions per slot, so slot 1 at position 100 is entry
    // 201.
    MemoEntry& entry = m_memo[std::size_t(slot) * positions + std::size_t(position)];
    if (entry.generation != m_memoGeneration)
        entry = { m_memoGeneration, false, 0, 0, 0, 0, 0 };
    return &entry;
}

bool CRegExpMatchState::SkipFailedRepetition(std::int32_t slot)
{
    const MemoEntry* entry = Memo(slot, m_position);
    // Equal counts may be skipped, because a search gives up only below zero: 500 steps with 500
    // left leaves 0.
    if (entry == nullptr || !entry->failed || entry->steps > m_stepsLeft)
        return false;
    // The stacks grow as they would have while the repetition was tried; where that passes the
    // memory budget the repetition is tried instead, and meets the budget where it did before.
    const auto grown = [](std::size_t capacity, std::size_t needed) {
        while (capacity < needed)
            capacity = std::max<std::size_t>(8, 2 * capacity);
        return capacity;
    };
    const std::size_t choices = m_choiceCount + std::size_t(entry->choices);
    const std::size_t captures = m_captureCount + std::size_t(entry->captures);
    const std::size_t choiceCapacity = grown(m_choices.size(), choices);
    const std::size_t captureCapacity = grown(m_captures.size(), captures);
    const auto bytes = std::int64_t(choiceCapacity * sizeof(std::int32_t) + captureCapacity * sizeof(CRegExpCapture));
    // Capacities only rise, so if the final pair fits the budget, each growth on the way would
    // have fitted too.
    if (bytes > m_limits.stackBytes)
        return false;
    m_choices.resize(choiceCapacity);
    m_captures.resize(captureCapacity);
    m_choicePeak = std::max(m_choicePeak, choices);
    m_capturePeak = std::max(m_capturePeak, captures);
    m_stepsLeft -= entry->steps;
    return true;
}

// The surrounding work's peaks are parked in the entry, so that from here the peaks measure this
// repetition alone.
void CRegExpMatchState::BeginRepetition(std::int32_t slot)
{
    MemoEntry* entry = Memo(slot, m_position);
    if (entry == nullptr)
        return;
    *entry = { m_memoGeneration, false, m_stepsLeft, std::int32_t(m_choiceCount), std::int32_t(m_captureCount),
        std::int32_t(m_choicePeak), std::int32_t(m_capturePeak) };
    m_choicePeak = m_choiceCount;
    m_capturePeak = m_captureCount;
}

// Needs the entry BeginRepetition filled for the same slot and position. With 9,000 steps left
// then and 8,400 now, it records 600; 40 choices then and a peak of 55 record 15.
void CRegExpMatchState::EndFailedRepetition(std::int32_t slot, std::int32_t position)
{
    MemoEntry* entry = Memo(slot, position);
    if (entry == nullptr)
        return;
    const std::size_t outerChoicePeak = std::size_t(entry->choicePeak);
    const std::size_t outerCapturePeak = std::size_t(entry->capturePeak);
    *entry = { m_memoGeneration, true, entry->steps - m_stepsLeft, std::int32_t(m_choicePeak) - entry->choices,
        std::int32_t(m_capturePeak) - entry->captures, 0, 0 };
    m_choicePeak = std::max(m_choicePeak, outerChoicePeak);
    m_capturePeak = std::max(m_capturePeak, outerCapturePeak);
}

// The same target may be active at several positions. LeaveRecursion removes the last pair, so it
// may follow only a call that returned true, innermost first.
bool CRegExpMatchState::EnterRecursion(const CRegExpNode* target, std::int32_t position)
{
    const std::pair<const CRegExpNode*, std::int32_t> entry(target, position);
    if (std::find(m_recursions.begin(), m_recursions.end(), entry) != m_recursions.end())
        return false;
    m_recursions.push_back(entry);
    return true;
}

void CRegExpMatchState::GiveUpSteps()
{
    GiveUp("regular expression search gave up after " + std::to_string(m_limits.steps) + " steps");
}

void CRegExpMatchState::GiveUpDepth()
{
    GiveUp("regular expression search nests deeper than " + std::to_string(m_limits.depth) + " levels");
}

// The status is set before the throw, as TryAt's handler does not know the reason.
void CRegExpMatchState::GiveUp(std::string why)
{
    m_status = Status::error(std::move(why));
    throw SearchGaveUp();
}

// The budget is checked before resizing, so a refused growth leaves the stack as it was.
void CRegExpMatchState::GrowChoices()
{
    const std::size_t capacity = std::max<std::size_t>(8, 2 * m_choices.size());
    CheckStackBytes(capacity, m_captures.size());
    m_choices.resize(capacity);
}

void CRegExpMatchState::GrowCaptures()
{
    const std::size_t capacity = std::max<std::size_t>(8, 2 * m_captures.size());
    CheckStackBytes(m_choices.size(), capacity);
    m_captures.resize(capacity);
}

// Counts capacity, not use: 8 choices and 8 captures make 32 + 160 = 192 bytes.
void CRegExpMatchState::CheckStackBytes(std::size_t choiceCapacity, std::size_t captureCapacity)
{
    const auto bytes = std::int64_t(choiceCapacity * sizeof(std::int32_t) + captureCapacity * sizeof(CRegExpCapture));
    if (bytes > m_limits.stackBytes)
        GiveUp("regular expression search needs more than " + std::to_string(m_limits.stackBytes) + " bytes of stack");
}

} // namespace tw
