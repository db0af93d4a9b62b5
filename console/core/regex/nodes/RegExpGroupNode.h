#pragma once
// A capture group: its opening marker, its body and its closing marker,
// matched in that order whatever the direction (right to left the body
// matches leftwards, and the record's start and end are sorted when the
// result is built). Also the target of recursions to the group.

#include "console/core/regex/nodes/RegExpNode.h"

namespace tw {

class CRegExpGroupMarkerNode;

class CRegExpGroupNode final : public CRegExpNode {
public:
    CRegExpGroupNode(
        const CRegExpGroupMarkerNode* opening, const CRegExpNode* body, const CRegExpGroupMarkerNode* closing);

    const CRegExpNode* GetBody() const { return m_body; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    const CRegExpGroupMarkerNode* m_opening;
    const CRegExpNode* m_body;
    const CRegExpGroupMarkerNode* m_closing;
};

} // namespace tw
