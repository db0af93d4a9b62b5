/*
 * Builds an opening or closing marker; matching and backtracking are in line in the header.
 */
#include "console/core/regex/nodes/RegExpGroupMarkerNode.h"

#include <utility>

namespace tw {

CRegExpGroupMarkerNode::CRegExpGroupMarkerNode(std::int32_t number, bool closing, std::u16string name)
    : m_number(number)
    , m_closing(closing)
    , m_name(std::move(name))
{
}

} // namespace tw
