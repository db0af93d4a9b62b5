/*
 * Looks a bitmap number up in the icon table, turning negative numbers away before the unsigned
 * cast.
 */
#include "console/display/DisplayIconNames.h"

#include "console/display/IconNameTable.h"

namespace tw::display {

QString DisplayIconNames::FindDisplayIconName(int bitmap) const
{
    return bitmap < 0 ? QString() : GetDisplayIconTable().GetName(std::uint32_t(bitmap));
}

} // namespace tw::display
