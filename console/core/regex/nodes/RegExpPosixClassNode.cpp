#include "console/core/regex/nodes/RegExpPosixClassNode.h"

namespace tw {

// Without a test even the negated form takes nothing: it is kept positive and empty.
CRegExpPosixClassNode::CRegExpPosixClassNode(Test test, bool rightToLeft, bool positive)
    : CRegExpCharNode(rightToLeft, positive || test == nullptr)
    , m_test(test)
{
    for (char16_t c = 0; c < 128 && test != nullptr; ++c) {
        if (test(c))
            AddAsciiMembers(c, c);
    }
}

} // namespace tw
