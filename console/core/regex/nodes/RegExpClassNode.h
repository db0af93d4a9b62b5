#pragma once
// A character class: ranges, single characters and sub-nodes (predefined and
// POSIX classes) whose Match tests the same character. A negated class
// matches every character that is not a member. It consumes one character,
// the one before the position when right to left.

#include "console/core/regex/nodes/RegExpNode.h"

#include <utility>
#include <vector>

namespace tw {

class CRegExpClassNode final : public CRegExpNode {
public:
    using Range = std::pair<char16_t, char16_t>; // low, high

    CRegExpClassNode(bool rightToLeft, bool positive);

    void AddRange(char16_t low, char16_t high) { m_ranges.emplace_back(low, high); }
    void AddSingle(char16_t c) { m_singles.push_back(c); }
    void AddSubNode(const CRegExpNode* node) { m_subNodes.push_back(node); }

    const std::vector<Range>& GetRanges() const { return m_ranges; }
    const std::vector<char16_t>& GetSingles() const { return m_singles; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;
    bool IsMember(char16_t c, CRegExpMatchState& state) const;

    std::vector<Range> m_ranges;
    std::vector<char16_t> m_singles;
    std::vector<const CRegExpNode*> m_subNodes;
    bool m_rightToLeft;
    bool m_positive;
};

} // namespace tw
