#include "console/tools/ui/ClockTheme.h"

#include "console/ui/SysColor.h"

namespace tw::tools {

QColor ClassicClockTheme::Colour(int index) const
{
    // The classic table starts with the system colours; the clock's text
    // colour is the toolbar text.
    return ui::SysColor(index == kClockText ? syscolors::BtnText : index);
}

} // namespace tw::tools
