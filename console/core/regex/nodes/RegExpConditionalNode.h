#pragma once
// "(?(condition)yes|no)": the condition is either a group number (true when
// the group has a capture record) or a sub-pattern tried at the position
// without moving it. Then the yes or the no branch matches; an absent
// branch matches the empty string.

#include "console/core/regex/nodes/RegExpNode.h"

#include <cstdint>
#include <string>

namespace tw {

class CRegExpConditionalNode final : public CRegExpNode {
public:
    // `groupNumber` is -1 when `condition` decides; a null condition always holds.
    CRegExpConditionalNode(std::int32_t groupNumber, std::u16string groupName, const CRegExpNode* condition,
        const CRegExpNode* yes, const CRegExpNode* no);

    const std::u16string& GetGroupName() const { return m_groupName; }
    // Tests the group instead of the condition sub-pattern.
    void UseGroup(std::int32_t groupNumber);

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;
    bool ConditionHolds(CRegExpMatchState& state) const;
    const CRegExpNode* Branch(bool yes) const { return yes ? m_yes : m_no; }

    std::int32_t m_groupNumber;
    std::u16string m_groupName;
    const CRegExpNode* m_condition;
    const CRegExpNode* m_yes;
    const CRegExpNode* m_no;
};

} // namespace tw
