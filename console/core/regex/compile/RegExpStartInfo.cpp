/*
 * Walks the node tree of a pattern from its beginning and derives shortcuts for the search: an
 * anchor, a set of possible first characters, a literal prefix with a shift table, and a leading
 * unbounded run. The constructor finds the first node for the anchor, prefix and run, while the
 * character set comes from a recursive walk that can look past nodes that may match nothing. That
 * walk adds to one shared set, which counts only if the whole walk ends in a node that surely
 * consumes a character. Searching afterwards only reads the results.
 */
#include "console/core/regex/compile/RegExpStartInfo.h"

#include "console/core/regex/RegExpChars.h"
#include "console/core/regex/nodes/RegExpAlternationNode.h"
#include "console/core/regex/nodes/RegExpAssertionNode.h"
#include "console/core/regex/nodes/RegExpAtomicNode.h"
#include "console/core/regex/nodes/RegExpCharNode.h"
#include "console/core/regex/nodes/RegExpEmptyNode.h"
#include "console/core/regex/nodes/RegExpGroupNode.h"
#include "console/core/regex/nodes/RegExpLiteralNode.h"
#include "console/core/regex/nodes/RegExpLookaroundNode.h"
#include "console/core/regex/nodes/RegExpRepeatNode.h"
#include "console/core/regex/nodes/RegExpSearchStartNode.h"
#include "console/core/regex/nodes/RegExpSequenceNode.h"

#include <algorithm>

namespace tw {

CRegExpStartInfo::CRegExpStartInfo(const CRegExpNode* root, bool hasBackrefs)
{
    const CRegExpNode* first = FirstNode(root);
    // An empty pattern gives a null `first`; the casts then yield null and no shortcut is set.
    if (const auto* assertion = dynamic_cast<const CRegExpAssertionNode*>(first);
        assertion != nullptr && assertion->IsSubjectStart())
        m_anchor = Anchor::SubjectStart;
    else if (dynamic_cast<const CRegExpSearchStartNode*>(first) != nullptr)
        m_anchor = Anchor::SearchStart;

    FindFirstChars(root);

    const auto* literal = dynamic_cast<const CRegExpLiteralNode*>(first);
    // The prefix is compared exactly and forwards, which rules out caseless and right-to-left
    // literals. A single character is already covered by the first-character set.
    if (literal != nullptr && !literal->IsNoCase() && !literal->IsRightToLeft() && literal->GetText().size() >= 2) {
        // Horspool's shifts; characters sharing their low 8 bits take the smallest, so none skips a match.
        m_prefix = literal->GetText();
        const std::size_t length = m_prefix.size();
        m_prefixShifts.assign(256, std::uint8_t(std::min<std::size_t>(length, 255)));
        // Later positions overwrite earlier ones with smaller shifts. For "abcab" the default is
        // 5, "b" gets 3, "c" 2, and "a" first 4, then 1. Leaving out the last character keeps each
        // shift at 1 or more, so FindPrefix always moves on; capping at 255 only shortens a jump.
        for (std::size_t i = 0; i + 1 < length; ++i)
            m_prefixShifts[m_prefix[i] & 255u] = std::uint8_t(std::min<std::size_t>(length - 1 - i, 255));
    }

    // A back-reference may read group 0, whose text starts where the match began.
    const auto* repeat = dynamic_cast<const CRegExpRepeatNode*>(first);
    if (!hasBackrefs && repeat != nullptr && repeat->GetCharChild() != nullptr && repeat->IsUnbounded())
        m_leadingRun = repeat->GetCharChild();
}

// With prefix "abcab" in "xxabcab" from 0, the character under the prefix's end is "c", which
// shifts by 2; at 2 the last character and the rest agree, so the result is 2. `from` must not be
// negative.
std::int32_t CRegExpStartInfo::FindPrefix(std::u16string_view subject, std::int32_t from) const
{
    if (m_prefix.empty())
        return from;
    const auto length = std::int32_t(m_prefix.size());
    const auto end = std::int32_t(subject.size());
    const char16_t last = m_prefix.back();
    // Signed arithmetic: a subject shorter than the prefix makes the limit negative and the loop
    // does not run.
    for (std::int32_t at = from; at <= end - length;) {
        const char16_t c = subject[std::size_t(at + length - 1)];
        if (c == last
            && subject.compare(std::size_t(at), std::size_t(length - 1), m_prefix, 0, std::size_t(length - 1)) == 0)
            return at;
        at += m_prefixShifts[c & 255u];
    }
    return -1;
}

// Anchor, prefix and leading run keep their defaults, so FindPrefix on the result simply returns
// `from`.
CRegExpStartInfo CRegExpStartInfo::FirstCharsOf(const CRegExpNode* node)
{
    CRegExpStartInfo info;
    info.FindFirstChars(node);
    return info;
}

void CRegExpStartInfo::FindFirstChars(const CRegExpNode* node)
{
    // After any other outcome the set may be incomplete, so MayStartWith means something only when
    // this flag is true.
    m_hasFirstChars = Collect(node) == Begin::Consumes;
    if (m_hasFirstChars && m_firstWide && m_firstAscii[0] == ~std::uint64_t(0) && m_firstAscii[1] == ~std::uint64_t(0))
        m_hasFirstChars = false; // any character may begin a match
}

// Descends only through sequences and groups. Repeats, alternations and atomic groups are returned
// as they are, and an empty sequence gives null.
const CRegExpNode* CRegExpStartInfo::FirstNode(const CRegExpNode* node)
{
    for (;;) {
        if (const auto* sequence = dynamic_cast<const CRegExpSequenceNode*>(node))
            node = sequence->GetChildren().empty() ? nullptr : sequence->GetChildren().front();
        else if (const auto* group = dynamic_cast<const CRegExpGroupNode*>(node))
            node = group->GetBody();
        else
            return node;
    }
}

// "a" is 97, so it sets bit 33 of word 1. All characters from 128 up share one flag.
void CRegExpStartInfo::AddFirst(char16_t c)
{
    if (c < 128)
        m_firstAscii[c >> 6] |= std::uint64_t(1) << (c & 63);
    else
        m_firstWide = true;
}

// Adds to the set as it goes and may add too much, but on Consumes it must have added each
// character a match can begin with; a missing one would make the search skip a match.
CRegExpStartInfo::Begin CRegExpStartInfo::Collect(const CRegExpNode* node)
{
    if (const auto* single = dynamic_cast<const CRegExpCharNode*>(node)) {
        // A right-to-left node takes the character before the position, which says nothing about
        // the one at it.
        if (single->IsRightToLeft())
            return Begin::Unknown;
        for (char16_t c = 0; c < 128; ++c) {
            if (single->Accepts(c))
                AddFirst(c);
        }
        // Combined with the old value, because earlier alternatives or optional nodes may already
        // have set it.
        m_firstWide = m_firstWide || single->MayTakeWide();
        return Begin::Consumes;
    }
    if (const auto* literal = dynamic_cast<const CRegExpLiteralNode*>(node)) {
        if (literal->IsRightToLeft())
            return Begin::Unknown;
        const char16_t c = literal->GetText().front();
        AddFirst(c);
        if (literal->IsNoCase()) {
            AddFirst(rex::ToUpper(c));
            AddFirst(rex::ToLower(c));
        }
        return Begin::Consumes;
    }
    if (const auto* sequence = dynamic_cast<const CRegExpSequenceNode*>(node)) {
        // For "a*b" the repeat adds "a" but may be empty, so the walk goes on, adds "b" and ends
        // with Consumes.
        for (const CRegExpNode* child : sequence->GetChildren()) {
            const Begin begin = Collect(child);
            if (begin != Begin::MayBeEmpty)
                return begin;
        }
        return Begin::MayBeEmpty;
    }
    if (const auto* alternation = dynamic_cast<const CRegExpAlternationNode*>(node)) {
        // Unknown outweighs MayBeEmpty, which outweighs Consumes: one alternative that can be
        // empty lets the following node begin the match too.
        Begin all = Begin::Consumes;
        for (const CRegExpNode* alternative : alternation->GetAlternatives()) {
            const Begin begin = Collect(alternative);
            if (begin == Begin::Unknown)
                return begin;
            if (begin == Begin::MayBeEmpty)
                all = begin;
        }
        return all;
    }
    if (const auto* repeat = dynamic_cast<const CRegExpRepeatNode*>(node)) {
        const Begin begin = Collect(repeat->GetChild());
        // A minimum of 0 lets the repeat be skipped, though its characters stay in the set.
        return begin == Begin::Consumes && repeat->GetMinimum() == 0 ? Begin::MayBeEmpty : begin;
    }
    if (const auto* atomic = dynamic_cast<const CRegExpAtomicNode*>(node))
        return Collect(atomic->GetSubPattern());
    if (const auto* group = dynamic_cast<const CRegExpGroupNode*>(node))
        return Collect(group->GetBody());
    // Zero-width nodes: what follows them begins the match.
    if (dynamic_cast<const CRegExpAssertionNode*>(node) != nullptr
        || dynamic_cast<const CRegExpLookaroundNode*>(node) != nullptr
        || dynamic_cast<const CRegExpSearchStartNode*>(node) != nullptr
        || dynamic_cast<const CRegExpEmptyNode*>(node) != nullptr)
        return Begin::MayBeEmpty;
    return Begin::Unknown; // back-references, conditionals, recursions
}

} // namespace tw
