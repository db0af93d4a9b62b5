#pragma once
// "(?R)", "(?n)", "(?R<name>)": matches the whole pattern or a group's
// container again at the position. Without a target (a group that does not
// exist) it matches the empty string.
//
// Re-entering the same target at the same position (left recursion such
// as "(?R)" at the start) would recurse without end: that path fails.
// Nesting is bounded by the search's depth limit.

#include "console/core/regex/nodes/RegExpNode.h"

#include <cstdint>
#include <string>

namespace tw {

class CRegExpRecursionNode final : public CRegExpNode {
public:
    // `groupNumber` is 0 for the whole pattern and -3 while only `groupName` is known.
    CRegExpRecursionNode(std::int32_t groupNumber, std::u16string groupName);

    std::int32_t GetGroupNumber() const { return m_groupNumber; }
    const std::u16string& GetGroupName() const { return m_groupName; }
    void Resolve(std::int32_t groupNumber, const CRegExpNode* target);

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    std::int32_t m_groupNumber;
    std::u16string m_groupName;
    const CRegExpNode* m_target = nullptr;
};

} // namespace tw
