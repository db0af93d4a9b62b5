/*
 * Keeps the members of a class twice: in the lists, which answer for characters from 128 up, and
 * in the base's ASCII table, which answers below that. The base applies the class's own negation
 * afterwards.
 */
#include "console/core/regex/nodes/RegExpClassNode.h"

#include <algorithm>

namespace tw {

CRegExpClassNode::CRegExpClassNode(bool rightToLeft, bool positive)
    : CRegExpCharNode(rightToLeft, positive)
{
}

void CRegExpClassNode::AddRange(char16_t low, char16_t high)
{
    m_ranges.emplace_back(low, high);
    AddAsciiMembers(low, high);
}

void CRegExpClassNode::AddSingle(char16_t c)
{
    m_singles.push_back(c);
    AddAsciiMembers(c, c);
}

void CRegExpClassNode::AddSubNode(const CRegExpCharNode* node)
{
    m_subNodes.push_back(node);
    // The sub-node's answers are copied now, so it must be complete before it is added.
    AddAsciiMembers(*node);
}

bool CRegExpClassNode::IsWideMember(char16_t c) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(), [c](const Range& r) { return r.first <= c && c <= r.second; })
        || std::find(m_singles.begin(), m_singles.end(), c) != m_singles.end()
        || std::any_of(
            m_subNodes.begin(), m_subNodes.end(), [c](const CRegExpCharNode* node) { return node->Accepts(c); });
}

bool CRegExpClassNode::HasWideMembers() const
{
    // A range counts only if it reaches 128 and is not reversed, since a reversed one holds no
    // character.
    return std::any_of(
               m_ranges.begin(), m_ranges.end(), [](const Range& r) { return r.second >= 128 && r.first <= r.second; })
        || std::any_of(m_singles.begin(), m_singles.end(), [](char16_t c) { return c >= 128; })
        || std::any_of(
            m_subNodes.begin(), m_subNodes.end(), [](const CRegExpCharNode* node) { return node->MayTakeWide(); });
}

} // namespace tw
