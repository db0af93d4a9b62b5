#include "console/core/regex/nodes/RegExpGroupMarkerNode.h"

#include "console/core/regex/RegExpMatchState.h"

#include <utility>

namespace tw {

CRegExpGroupMarkerNode::CRegExpGroupMarkerNode(std::int32_t number, bool closing, std::u16string name)
    : m_number(number)
    , m_closing(closing)
    , m_name(std::move(name))
{
}

bool CRegExpGroupMarkerNode::Match(CRegExpMatchState& state) const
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

bool CRegExpGroupMarkerNode::Backtrack(CRegExpMatchState& state) const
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
