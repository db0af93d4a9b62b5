#pragma once
// A zero-width test at the position; it never moves the position.

#include "console/core/regex/nodes/RegExpNode.h"

namespace tw {

class CRegExpAssertionNode final : public CRegExpNode {
public:
    enum class Kind {
        SubjectStart, // "\A", "^" without multi-line
        SubjectEnd, // "\z", "$" without multi-line
        SubjectEndOrBreak, // "\Z": the end, or before a final line feed or carriage return and line feed
        LineStart, // "^" with multi-line
        LineEnd, // "$" with multi-line
        WordBoundary, // "\b"; "\B" is its negation
    };

    CRegExpAssertionNode(Kind kind, bool positive);

    // Whether it holds only at the start of the subject.
    bool IsSubjectStart() const { return m_kind == Kind::SubjectStart && m_positive; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState&) const override { return false; }
    bool Holds(const CRegExpMatchState& state) const;

    Kind m_kind;
    bool m_positive;
};

} // namespace tw
