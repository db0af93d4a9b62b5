/*
 * Reads the flat element array of a search outcome through one bounds check, so an empty array
 * answers as no match, no groups and positions of -1.
 */
#include "console/core/regex/RegExpResult.h"

#include <utility>

namespace tw {

CRegExpResult::CRegExpResult(std::vector<std::int32_t> elements)
    : m_elements(std::move(elements))
{
}

bool CRegExpResult::IsMatched() const
{
    return ElementOr(0, 0) != 0;
}

std::int32_t CRegExpResult::GetGroupCount() const
{
    return ElementOr(1, 0);
}

std::int32_t CRegExpResult::GetGroupStart(std::int32_t group) const
{
    // Widening to 64 bits first keeps 2 + 2 * group from overflowing for a large group number.
    return group < 0 ? -1 : ElementOr(2 + 2 * std::int64_t(group), -1);
}

std::int32_t CRegExpResult::GetGroupEnd(std::int32_t group) const
{
    return group < 0 ? -1 : ElementOr(3 + 2 * std::int64_t(group), -1);
}

std::int32_t CRegExpResult::ElementOr(std::int64_t index, std::int32_t missing) const
{
    return index < std::int64_t(m_elements.size()) ? m_elements[std::size_t(index)] : missing;
}

} // namespace tw
