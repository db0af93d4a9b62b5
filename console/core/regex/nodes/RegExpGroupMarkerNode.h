#pragma once
// Opens or closes capture group records. While a group is open and entered
// again through a recursion, the opening marker only counts the nesting
// down and the matching closing marker counts it back up, so the outer
// record keeps its start. A group in a repetition gets a new record on
// each pass.

#include "console/core/regex/nodes/RegExpNode.h"

#include <cstdint>
#include <string>

namespace tw {

class CRegExpGroupMarkerNode final : public CRegExpNode {
public:
    // `number` is -1 for a named group until the compiler numbers it.
    CRegExpGroupMarkerNode(std::int32_t number, bool closing, std::u16string name);

    std::int32_t GetNumber() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    const std::u16string& GetName() const { return m_name; }

private:
    bool DoMatch(CRegExpMatchState& state) const override;
    bool DoBacktrack(CRegExpMatchState& state) const override;

    std::int32_t m_number;
    bool m_closing;
    std::u16string m_name;
};

} // namespace tw
