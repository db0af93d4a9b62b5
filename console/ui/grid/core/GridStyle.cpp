#include "console/ui/grid/core/GridStyle.h"

namespace tw::grid {

GridStyle GridStyle::Over(const GridStyle& below) const
{
    GridStyle result = below;
    result.Override(*this);
    return result;
}

void GridStyle::Override(const GridStyle& other)
{
    if (other.value)
        value = other.value;
    if (other.interior)
        interior = other.interior;
    if (other.textColour)
        textColour = other.textColour;
    if (other.font)
        font = other.font;
    if (other.control)
        control = other.control;
    if (other.readOnly)
        readOnly = other.readOnly;
    if (other.wordWrap)
        wordWrap = other.wordWrap;
    if (other.horizontal)
        horizontal = other.horizontal;
    if (other.vertical)
        vertical = other.vertical;
    if (other.choiceList)
        choiceList = other.choiceList;
    if (other.mask)
        mask = other.mask;
    for (auto it = other.userAttributes.cbegin(); it != other.userAttributes.cend(); ++it)
        userAttributes.insert(it.key(), it.value());
}

bool GridStyle::IsEmpty() const
{
    return *this == GridStyle {};
}

} // namespace tw::grid
