/*
 * Runs the body between the opening and closing markers and undoes the three in reverse order. The
 * markers' return values are ignored, and the node pushes no choice of its own.
 */
#include "console/core/regex/nodes/RegExpGroupNode.h"

#include "console/core/regex/nodes/RegExpGroupMarkerNode.h"

namespace tw {

CRegExpGroupNode::CRegExpGroupNode(
    const CRegExpGroupMarkerNode* opening, const CRegExpNode* body, const CRegExpGroupMarkerNode* closing)
    : m_opening(opening)
    , m_body(body)
    , m_closing(closing)
{
}

bool CRegExpGroupNode::DoMatch(CRegExpMatchState& state) const
{
    m_opening->Match(state);
    if (!m_body->Match(state)) {
        m_opening->Backtrack(state);
        return false;
    }
    m_closing->Match(state);
    return true;
}

bool CRegExpGroupNode::DoBacktrack(CRegExpMatchState& state) const
{
    // The record must be open again before the body is retried, as it was while the body matched.
    m_closing->Backtrack(state);
    if (m_body->Backtrack(state)) {
        m_closing->Match(state);
        return true;
    }
    m_opening->Backtrack(state);
    return false;
}

} // namespace tw
