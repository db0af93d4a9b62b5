#pragma once
// Opens or closes capture group records. While a group is open and entered
// again through a recursion, the opening marker only counts the nesting
// down and the matching closing marker counts it back up, so the outer
// record keeps its start. A group in a repetition gets a new record on
// each pass.
//
// The markers are not nodes of the tree of their own: the group node
// (CRegExpGroupNode) calls them around its body, and their steps are its.

#include <cstdint>
#include <string>

namespace tw {

class CRegExpMatchState;

class CRegExpGroupMarkerNode final {
public:
    // `number` is -1 for a named group until the compiler numbers it.
    CRegExpGroupMarkerNode(std::int32_t number, bool closing, std::u16string name);

    std::int32_t GetNumber() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    const std::u16string& GetName() const { return m_name; }

    // Marks the record at the position; always true.
    bool Match(CRegExpMatchState& state) const;
    // Undoes Match; always false.
    bool Backtrack(CRegExpMatchState& state) const;

private:
    std::int32_t m_number;
    bool m_closing;
    std::u16string m_name;
};

} // namespace tw
