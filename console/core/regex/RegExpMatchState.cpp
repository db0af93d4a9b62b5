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

CRegExpLimits CRegExpLimits::ForSubject(std::size_t length)
{
    const auto chars = std::int64_t(length);
    return { kBaseSteps + kStepsPerChar * chars, kBaseStackBytes + kStackBytesPerChar * chars, kDepth };
}

CRegExpMatchState::CRegExpMatchState() = default;
CRegExpMatchState::~CRegExpMatchState() = default;

void CRegExpMatchState::SetLimits(const CRegExpLimits& limits)
{
    m_limits = limits;
    m_ownLimits = true;
}

void CRegExpMatchState::Begin(std::u16string_view subject, std::int32_t position, std::int32_t groupCount)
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
    m_groupIndex.assign(std::size_t(groupCount) + 1, -1);
}

bool CRegExpMatchState::TryAt(const CRegExpNode& root, std::int32_t start)
{
    m_choiceCount = 0;
    m_recursions.clear();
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

void CRegExpMatchState::KeepAtomic(const AtomicStart& start, bool matched)
{
    CutChoices(start.choiceDepth);
    if (matched) {
        PushChoice(start.position);
        PushChoice(start.captureDepth);
    }
}

void CRegExpMatchState::UndoAtomic()
{
    const std::int32_t captureDepth = PopChoice();
    m_position = PopChoice();
    CutCaptures(captureDepth);
}

void CRegExpMatchState::CutCaptures(std::int32_t depth)
{
    while (m_captureCount > std::size_t(depth)) {
        const CRegExpCapture& record = m_captures[--m_captureCount];
        m_groupIndex[std::size_t(record.group)] = record.previous;
    }
}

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

void CRegExpMatchState::GiveUp(std::string why)
{
    m_status = Status::error(std::move(why));
    throw SearchGaveUp();
}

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

void CRegExpMatchState::CheckStackBytes(std::size_t choiceCapacity, std::size_t captureCapacity)
{
    const auto bytes = std::int64_t(choiceCapacity * sizeof(std::int32_t) + captureCapacity * sizeof(CRegExpCapture));
    if (bytes > m_limits.stackBytes)
        GiveUp("regular expression search needs more than " + std::to_string(m_limits.stackBytes) + " bytes of stack");
}

} // namespace tw
