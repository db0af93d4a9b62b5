#include "console/core/regex/nodes/RegExpPosixClassNode.h"

namespace tw {

CRegExpPosixClassNode::CRegExpPosixClassNode(Test test, bool rightToLeft, bool positive)
    : m_test(test)
    , m_rightToLeft(rightToLeft)
    , m_positive(positive)
{
}

bool CRegExpPosixClassNode::DoMatch(CRegExpMatchState& state) const
{
    const std::int32_t position = state.Position();
    if (m_test == nullptr || (m_rightToLeft ? position <= 0 : position >= state.Length()))
        return false;
    if (m_test(state.At(m_rightToLeft ? position - 1 : position)) != m_positive)
        return false;
    state.Move(m_rightToLeft ? -1 : 1);
    return true;
}

bool CRegExpPosixClassNode::DoBacktrack(CRegExpMatchState& state) const
{
    state.Move(m_rightToLeft ? 1 : -1);
    return false;
}

} // namespace tw
