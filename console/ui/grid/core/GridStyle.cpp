/*
 * Merges cell styles attribute by attribute: a set attribute replaces the one below it and an
 * unset one lets it through.
 */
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
    const auto take = [](auto& mine, const auto& theirs) {
        if (theirs)
            mine = theirs;
    };
    // Each optional attribute needs its own line here, or a new one would be lost when styles are
    // layered.
    take(value, other.value);
    take(interior, other.interior);
    take(textColour, other.textColour);
    take(font, other.font);
    take(control, other.control);
    take(readOnly, other.readOnly);
    take(wordWrap, other.wordWrap);
    take(horizontal, other.horizontal);
    take(vertical, other.vertical);
    take(choiceList, other.choiceList);
    take(mask, other.mask);
    // User attributes merge by key: other's texts replace equal keys and the rest stay.
    for (auto it = other.userAttributes.cbegin(); it != other.userAttributes.cend(); ++it)
        userAttributes.insert(it.key(), it.value());
}

bool GridStyle::IsEmpty() const
{
    // Comparing with a default style covers new fields without a change here.
    return *this == GridStyle {};
}

} // namespace tw::grid
