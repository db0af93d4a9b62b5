#pragma once
// A character class: ranges, single characters and sub-nodes (predefined and
// POSIX classes) that test the same character. A negated class matches every
// character that is not a member. It consumes one character, the one before
// the position when right to left. A single literal character is a class of
// that character (and its other case without case).

#include "console/core/regex/nodes/RegExpCharNode.h"

#include <utility>
#include <vector>

namespace tw {

class CRegExpClassNode final : public CRegExpCharNode {
public:
    using Range = std::pair<char16_t, char16_t>; // low, high

    CRegExpClassNode(bool rightToLeft, bool positive);

    void AddRange(char16_t low, char16_t high);
    void AddSingle(char16_t c);
    void AddSubNode(const CRegExpCharNode* node);

    const std::vector<Range>& GetRanges() const { return m_ranges; }
    const std::vector<char16_t>& GetSingles() const { return m_singles; }

private:
    bool IsWideMember(char16_t c) const override;
    bool HasWideMembers() const override;

    std::vector<Range> m_ranges;
    std::vector<char16_t> m_singles;
    std::vector<const CRegExpCharNode*> m_subNodes;
};

} // namespace tw
