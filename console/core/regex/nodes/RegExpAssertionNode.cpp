/*
 * Tests the position against the subject's ends, its line breaks or the word characters around it,
 * and compares the answer with the wanted polarity. Nothing is moved or pushed, so backtracking
 * has nothing to undo.
 */
#include "console/core/regex/nodes/RegExpAssertionNode.h"

#include "console/core/regex/RegExpChars.h"

namespace tw {

CRegExpAssertionNode::CRegExpAssertionNode(Kind kind, bool positive)
    : m_kind(kind)
    , m_positive(positive)
{
}

bool CRegExpAssertionNode::DoMatch(CRegExpMatchState& state) const
{
    return Holds(state) == m_positive;
}

bool CRegExpAssertionNode::Holds(const CRegExpMatchState& state) const
{
    const std::int32_t p = state.Position();
    const std::int32_t n = state.Length();
    // The character before the position and the one at it, 0 beyond the subject.
    const char16_t before = p > 0 ? state.At(p - 1) : 0;
    const char16_t at = p < n ? state.At(p) : 0;
    switch (m_kind) {
    case Kind::SubjectStart:
        return p == 0;
    case Kind::SubjectEnd:
        return p >= n;
    case Kind::SubjectEndOrBreak:
        // For the subject "a\r\n" (n = 3) this holds at 3, at 2 before the line feed and at 1
        // before the pair.
        return p >= n || (n >= 1 && state.At(n - 1) == u'\n' && p == n - 1)
            || (n >= 2 && state.At(n - 2) == u'\r' && state.At(n - 1) == u'\n' && p == n - 2);
    case Kind::LineStart:
        // The position between a carriage return and its line feed is no line start, so the pair
        // counts as one break.
        return p == 0 || before == u'\n' || (before == u'\r' && at != u'\n');
    case Kind::LineEnd:
        return p >= n || at == u'\r' || (at == u'\n' && before != u'\r');
    case Kind::WordBoundary:
        return rex::IsWordChar(before) != rex::IsWordChar(at);
    }
    return false;
}

} // namespace tw
