#pragma once
// A POSIX class such as "[:digit:]": a test on one character (ASCII only),
// inverted when negated. Without a test (an unknown name) it never matches.

#include "console/core/regex/nodes/RegExpNode.h"

namespace tw {

class CRegExpPosixClassNode final : public CRegExpNode {
public:
    using Test = bool (*)(char16_t);

    CRegExpPosixClassNode(Test test, bool rightToLeft, bool positive);

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    Test m_test;
    bool m_rightToLeft;
    bool m_positive;
};

} // namespace tw
