#pragma once
// A POSIX class such as "[:digit:]": a test on one character (ASCII only),
// inverted when negated. Without a test (an unknown name) it never matches.

#include "console/core/regex/nodes/RegExpCharNode.h"

namespace tw {

class CRegExpPosixClassNode final : public CRegExpCharNode {
public:
    using Test = bool (*)(char16_t);

    CRegExpPosixClassNode(Test test, bool rightToLeft, bool positive);

private:
    bool IsWideMember(char16_t c) const override { return m_test != nullptr && m_test(c); }
    bool HasWideMembers() const override { return false; }

    Test m_test;
};

} // namespace tw
