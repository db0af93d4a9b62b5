#pragma once
// A back-reference: the text a group captured, matched again at the
// position (with or without case). A group still open counts up to the
// position. A group number that is negative, above the group count or
// without a record never matches; an empty capture always does.

#include "console/core/regex/nodes/RegExpNode.h"

#include <cstdint>
#include <string>

namespace tw {

class CRegExpBackrefNode final : public CRegExpNode {
public:
    // `number` is -1 until a reference by name is resolved.
    CRegExpBackrefNode(std::int32_t number, bool rightToLeft, bool noCase, std::u16string name);

    void SetNumber(std::int32_t number) { m_number = number; }
    const std::u16string& GetName() const { return m_name; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    std::int32_t m_number;
    bool m_rightToLeft;
    bool m_noCase;
    std::u16string m_name;
};

} // namespace tw
