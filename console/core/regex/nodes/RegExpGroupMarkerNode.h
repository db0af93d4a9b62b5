#pragma once
// Opens or closes capture group records. While a group is open and entered
// again through a recursion, the opening marker only counts the nesting
// down and the matching closing marker counts it back up, so the outer
// record keeps its start. A group in a repetition gets a new record on
// each pass.
//
// The markers are not nodes of the tree of their own: the group node
// (CRegExpGroupNode) calls them around its body, and their steps are its.

#include "console/core/regex/RegExpMatchState.h"

#include <cstdint>
#include <string>

namespace tw {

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

// In line: the group node calls these around every pass of its body.
inline bool CRegExpGroupMarkerNode::Match(CRegExpMatchState& state) const
{
    CRegExpCapture* record = state.NewestCapture(m_number);
    if (!m_closing) {
        if (record != nullptr && record->end < 0)
            --record->nesting;
        else
            state.PushCapture(m_number);
    } else if (record != nullptr) {
        if (record->nesting >= 0)
            record->end = state.Position();
        else
            ++record->nesting;
    }
    return true;
}

inline bool CRegExpGroupMarkerNode::Backtrack(CRegExpMatchState& state) const
{
    CRegExpCapture* record = state.NewestCapture(m_number);
    if (record == nullptr)
        return false;
    if (!m_closing) {
        if (record->nesting >= 0)
            state.PopNewestCapture(m_number);
        else
            ++record->nesting;
    } else if (record->end >= 0) {
        record->end = -1;
        record->nesting = 0;
    } else {
        --record->nesting;
    }
    return false;
}

} // namespace tw
