/*
 * Compiles regular expression text into a tree of nodes the pattern owns, and searches subjects
 * with it. After parsing, named groups get their numbers first, because resolving references by
 * name depends on them; repeats that can use the failure memo get slots last. Search is const and
 * keeps what changes in a CRegExpMatchState, the caller's or a local one. It either walks the
 * start positions one by one or leaves them to SearchForward, which uses facts gathered at compile
 * time to pass over starts that cannot match.
 */
#include "console/core/regex/RegExpPattern.h"

#include "console/core/regex/RegExpChars.h"
#include "console/core/regex/RegExpMatchState.h"
#include "console/core/regex/compile/RegExpParser.h"
#include "console/core/regex/nodes/RegExpAlternationNode.h"
#include "console/core/regex/nodes/RegExpBackrefNode.h"
#include "console/core/regex/nodes/RegExpCharNode.h"
#include "console/core/regex/nodes/RegExpClassNode.h"
#include "console/core/regex/nodes/RegExpConditionalNode.h"
#include "console/core/regex/nodes/RegExpEmptyNode.h"
#include "console/core/regex/nodes/RegExpGroupMarkerNode.h"
#include "console/core/regex/nodes/RegExpGroupNode.h"
#include "console/core/regex/nodes/RegExpRecursionNode.h"
#include "console/core/regex/nodes/RegExpRepeatNode.h"
#include "console/core/regex/nodes/RegExpSequenceNode.h"

#include <algorithm>
#include <limits>
#include <new>

namespace tw {

namespace {

// Positions are 32-bit, and a forward search may stand one past the end.
constexpr std::size_t kMaxLength = std::size_t(std::numeric_limits<std::int32_t>::max()) - 1;
// Returned by FindGroupByName for an unknown name, and found in a recursion node whose group is
// still to be looked up by name.
constexpr std::int32_t kNoSuchGroup = -3;

// Both storing and looking up go through this key, so names that differ only in case mean the same
// group.
std::u16string NameKey(std::u16string_view name)
{
    std::u16string key(name);
    std::transform(key.begin(), key.end(), key.begin(), rex::ToLower);
    return key;
}

std::size_t LengthOf(const char16_t* text)
{
    return text == nullptr ? 0 : std::char_traits<char16_t>::length(text);
}

} // namespace

CRegExpPattern::CRegExpPattern() = default;

CRegExpPattern::CRegExpPattern(const char16_t* text, std::uint32_t flags)
{
    Compile(text, LengthOf(text), flags);
}

CRegExpPattern::~CRegExpPattern() = default;

// Replaces whatever was compiled before. Null text leaves an empty pattern with an ok status, for
// which Search returns an empty result. On a failure Clear comes before the error is set, because
// it resets the status to ok.
void CRegExpPattern::Compile(const char16_t* text, std::size_t length, std::uint32_t flags)
{
    Clear();
    m_flags = flags;
    if (text == nullptr)
        return;
    if (length > kMaxLength) {
        m_status = Status::error("regular expression longer than " + std::to_string(kMaxLength) + " characters");
        return;
    }
    try {
        CRegExpParser parser(*this, std::u16string_view(text, length), flags);
        m_root = parser.ParsePattern();
        if (m_root == nullptr) {
            Clear();
            m_status = Status::error(
                "regular expression nests groups deeper than " + std::to_string(kMaxGroupDepth) + " levels");
            return;
        }
        // Must be set before NumberNamedGroups, which counts on from the plain groups.
        m_groupCount = parser.PlainGroupCount();
        NumberNamedGroups();
        ResolveReferences();
        NumberMemoRepeats();
        // Search walks right-to-left patterns position by position, so their start info stays at
        // the default.
        if ((flags & REX_RIGHTTOLEFT) == 0)
            m_startInfo = CRegExpStartInfo(m_root, m_hasBackrefs);
    } catch (const std::bad_alloc&) {
        Clear();
        m_status = Status::error("regular expression ran out of memory while compiling");
    }
}

// The root, the group tables and the cache point to nodes without owning them, so they are emptied
// along with m_nodes and m_markers; a cache entry left behind would hand a destroyed node to the
// next compilation. The flags are kept.
void CRegExpPattern::Clear()
{
    m_root = nullptr;
    m_groupCount = 0;
    m_hasBackrefs = false;
    m_hasConditionals = false;
    m_memoSlots = 0;
    m_startInfo = CRegExpStartInfo();
    m_status = Status::ok();
    m_nodes.clear();
    m_markers.clear();
    m_plainGroups.clear();
    m_namedGroups.clear();
    m_recursions.clear();
    m_repeats.clear();
    m_namedBackrefs.clear();
    m_namedConditionals.clear();
    m_numberByName.clear();
    m_cache.fill(nullptr);
}

// Owns the node until Clear or destruction. Growth of the vector moves the owning pointers, not
// the nodes, so plain pointers between nodes stay valid.
void CRegExpPattern::Adopt(std::unique_ptr<CRegExpNode> node)
{
    m_nodes.push_back(std::move(node));
}

CRegExpGroupMarkerNode* CRegExpPattern::AdoptMarker(std::unique_ptr<CRegExpGroupMarkerNode> marker)
{
    m_markers.push_back(std::move(marker));
    return m_markers.back().get();
}

// Builds a common node on first request and then shares it within the pattern. Index 0 is the
// empty node, 1 to 8 read left to right and 9 to 16 are the same kinds right to left: index 12 is
// kind 4, a right-to-left \W.
const CRegExpNode* CRegExpPattern::GetCachedNode(std::size_t index)
{
    if (m_cache[index] != nullptr)
        return m_cache[index];
    std::unique_ptr<CRegExpNode> node;
    if (index == 0) {
        node = std::make_unique<CRegExpEmptyNode>();
    } else {
        const bool rightToLeft = index > 8;
        const std::size_t kind = rightToLeft ? index - 8 : index;
        // Odd kinds from 3 up are the positive classes, even ones their negations; 1 and 2 are "." forms.
        const bool positive = kind >= 3 && kind % 2 == 1;
        auto cls = std::make_unique<CRegExpClassNode>(rightToLeft, positive);
        // Puts a class and its negation in one case: kinds 3 and 4 both give 2. Kind 1 adds
        // nothing, and the negation of an empty set accepts any character.
        switch ((kind + 1) / 2) {
        case 1: // 1: any character; 2: any but line feed
            if (kind == 2)
                cls->AddSingle(u'\n');
            break;
        case 2: // \w \W
            cls->AddRange(u'A', u'Z');
            cls->AddRange(u'a', u'z');
            cls->AddRange(u'0', u'9');
            cls->AddSingle(u'_');
            break;
        case 3: // \s \S; right to left also form feed and vertical tab
            for (const char16_t c : std::u16string_view(u" \t\r\n"))
                cls->AddSingle(c);
            if (rightToLeft) {
                cls->AddSingle(12);
                cls->AddSingle(11);
            }
            break;
        default: // \d \D
            cls->AddRange(u'0', u'9');
            break;
        }
        node = std::move(cls);
    }
    // Stored before Adopt, since the move leaves `node` empty.
    m_cache[index] = node.get();
    Adopt(std::move(node));
    return m_cache[index];
}

// With two plain groups and then the names a, b and A, the numbers are 3, 4 and 3, and the group
// count becomes 4.
void CRegExpPattern::NumberNamedGroups()
{
    // Named groups come after the plain ones; an earlier group of the same name lends its number.
    std::int32_t next = m_groupCount;
    for (const Group& group : m_namedGroups) {
        const std::u16string key = NameKey(group.opening->GetName());
        std::int32_t number = group.opening->GetNumber();
        if (number < 0) {
            const auto earlier = m_numberByName.find(key);
            number = earlier != m_numberByName.end() ? earlier->second : ++next;
            group.opening->SetNumber(number);
            group.closing->SetNumber(number);
        }
        // Keeps the number already stored for a name, so a later group of that name cannot
        // redirect references.
        m_numberByName.try_emplace(key, number);
        m_groupCount = std::max(m_groupCount, number);
    }
    m_groupCount = std::max(m_groupCount, next);
}

// Runs after all groups have numbers. Where several groups share one, plain groups are noted
// before named ones and the first noted wins.
void CRegExpPattern::ResolveReferences()
{
    // The container each number leads to: the first in the group table that holds it.
    std::vector<const CRegExpNode*> containers(std::size_t(m_groupCount) + 1, nullptr);
    // Number 0 stands for the whole pattern, so a recursion to it re-enters at the root.
    containers[0] = m_root;
    const auto note = [&containers](const Group& group) {
        const std::int32_t number = group.opening->GetNumber();
        if (number > 0 && containers[std::size_t(number)] == nullptr)
            containers[std::size_t(number)] = group.container;
    };
    std::for_each(m_plainGroups.begin(), m_plainGroups.end(), note);
    std::for_each(m_namedGroups.begin(), m_namedGroups.end(), note);

    for (CRegExpRecursionNode* recursion : m_recursions) {
        std::int32_t number = recursion->GetGroupNumber();
        if (number == kNoSuchGroup)
            number = FindGroupByName(recursion->GetGroupName());
        const bool known = number >= 0 && number <= m_groupCount;
        // A number outside 0 to the group count is still passed on, with a null target.
        recursion->Resolve(number, known ? containers[std::size_t(number)] : nullptr);
    }
    // An unknown name leaves a negative number, for which NewestCapture returns null.
    for (CRegExpBackrefNode* backref : m_namedBackrefs)
        backref->SetNumber(FindGroupByName(backref->GetName()));
    for (CRegExpConditionalNode* conditional : m_namedConditionals) {
        const std::int32_t number = FindGroupByName(conditional->GetGroupName());
        // With an unknown name UseGroup is not called, and the conditional stays as the parser
        // built it.
        if (number >= 0)
            conditional->UseGroup(number);
    }
}

void CRegExpPattern::NumberMemoRepeats()
{
    // A failed repetition predicts the next one at the same position only when nothing after it reads
    // the captures made before it (back-references, conditionals) and the rest of the match depends on
    // the position alone: the repeat is reached from the root through sequences, alternatives and
    // groups, not inside another repeat (which counts its passes and checks that they move), an atomic
    // stretch or a look-around (which cut choices), nor through a recursion.
    if (m_hasBackrefs || m_hasConditionals || !m_recursions.empty())
        return;
    std::vector<const CRegExpNode*> eligible;
    std::vector<const CRegExpNode*> pending { m_root };
    // Walks down from the root with a work list. A repeat's body is not added, nor are the
    // children of node types not named here, which is what keeps repeats nested in them out of the
    // memo.
    while (!pending.empty()) {
        const CRegExpNode* node = pending.back();
        pending.pop_back();
        if (const auto* sequence = dynamic_cast<const CRegExpSequenceNode*>(node)) {
            pending.insert(pending.end(), sequence->GetChildren().begin(), sequence->GetChildren().end());
        } else if (const auto* alternation = dynamic_cast<const CRegExpAlternationNode*>(node)) {
            pending.insert(pending.end(), alternation->GetAlternatives().begin(), alternation->GetAlternatives().end());
        } else if (const auto* group = dynamic_cast<const CRegExpGroupNode*>(node)) {
            pending.push_back(group->GetBody());
        } else if (const auto* repeat = dynamic_cast<const CRegExpRepeatNode*>(node)) {
            if (repeat->MayUseMemo())
                eligible.push_back(repeat);
        }
    }
    // Slots are numbered from 0 without gaps, because Begin receives their count and the memo
    // table has one row for each.
    for (CRegExpRepeatNode* repeat : m_repeats) {
        if (std::find(eligible.begin(), eligible.end(), repeat) != eligible.end())
            repeat->SetMemoSlot(m_memoSlots++);
    }
}

std::int32_t CRegExpPattern::FindGroupByName(std::u16string_view name) const
{
    const auto found = m_numberByName.find(NameKey(name));
    return found == m_numberByName.end() ? kNoSuchGroup : found->second;
}

// A negative start means the natural end: 0 going forward, the length going right to left. For a
// length of 5, a start of 9 becomes 6 going forward, one past the end, and 5 going right to left.
CRegExpResult CRegExpPattern::Search(std::u16string_view subject, std::int32_t start, CRegExpMatchState* state) const
{
    CRegExpMatchState own;
    CRegExpMatchState& search = state != nullptr ? *state : own;
    if (subject.size() > kMaxLength) {
        // Begin with an empty subject still resets a caller's state, so nothing of its previous
        // search shows beside the refusal.
        search.Begin({}, 0, 0);
        search.Refuse("regular expression subject longer than " + std::to_string(kMaxLength) + " characters");
        return {};
    }
    const auto length = std::int32_t(subject.size());
    const bool rightToLeft = (m_flags & REX_RIGHTTOLEFT) != 0;
    std::int32_t position = rightToLeft ? length : 0;
    if (start >= 0)
        position = start <= length ? start : (rightToLeft ? length : length + 1);
    // Comes before the root check, so that an empty pattern also leaves the state with an ok
    // status and the right search start.
    search.Begin(subject, position, m_groupCount, m_memoSlots);
    if (m_root == nullptr)
        return {};
    if (rightToLeft || !search.UsesStartShortcuts()) {
        const std::int32_t step = rightToLeft ? -1 : 1;
        // The position at the length is tried as well, since an empty match can lie there.
        for (std::int32_t at = position; rightToLeft ? at >= 0 : at <= length; at += step) {
            if (search.TryAt(*m_root, at))
                return search.TakeResult();
            // TryAt returns false both for no match and for a search that gave up; only the second
            // ends the loop.
            if (!search.GetStatus().isOk())
                break;
        }
        return {};
    }
    return SearchForward(subject, position, search);
}

// Moves `at` forward through the prefix search, then the first-character test, and calls TryAt
// only on what passes both. The steps are budgeted over all starts, so skipped ones leave more for
// the rest.
CRegExpResult CRegExpPattern::SearchForward(
    std::u16string_view subject, std::int32_t position, CRegExpMatchState& search) const
{
    const auto length = std::int32_t(subject.size());
    std::int32_t last = length;
    // An anchored pattern can match at one start only. With SubjectStart and a position of 3,
    // `last` is 0 and the loop never runs.
    switch (m_startInfo.GetAnchor()) {
    case CRegExpStartInfo::Anchor::SubjectStart:
        last = 0;
        break;
    case CRegExpStartInfo::Anchor::SearchStart:
        last = position;
        break;
    case CRegExpStartInfo::Anchor::None:
        break;
    }
    const CRegExpCharNode* run = m_startInfo.GetLeadingRun();
    for (std::int32_t at = position; at <= last;) {
        at = m_startInfo.FindPrefix(subject, at);
        if (at < 0 || at > last)
            break;
        if (m_startInfo.HasFirstChars()) {
            // A match consumes a character first, so none begins at the end either.
            while (at < last && !m_startInfo.MayStartWith(subject[std::size_t(at)]))
                ++at;
            if (at >= length || at > last)
                break;
        }
        if (search.TryAt(*m_root, at))
            return search.TakeResult();
        if (!search.GetStatus().isOk())
            break;
        // After a failure at 0 in "aaab", a run that accepts a moves `at` to 3 and the next start
        // is 4. This loses no match only as long as a match must begin with a character of the
        // run, and a later start inside the same run cannot succeed where the first failed.
        if (run != nullptr) {
            while (at < length && run->Accepts(subject[std::size_t(at)]))
                ++at;
        }
        ++at;
    }
    return {};
}

} // namespace tw
