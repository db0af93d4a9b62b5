#include "console/ui/SysColor.h"

namespace tw::ui {

QColor SysColor(int index)
{
    const tw::syscolors::Rgb rgb = tw::syscolors::sysColor(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace tw::ui
