#pragma once
// The built-in 256-colour palette that bitmaps without a colour table are
// shown with:
//   0-9      (0,0,0) (128,0,0) (0,128,0) (128,128,0) (0,0,128) (128,0,128)
//            (0,128,128) (192,192,192) (192,220,192) (166,202,240)
//   10-222   the cube of the levels 0, 44, 86, 135, 192, 255, the first
//            byte varying fastest, without (0,0,0), (192,192,192), (0,255,255)
//   223-245  greys of 17, 24, 30, 37, 44, 52, 60, 68, 77, 86, 95, 105, 114,
//            125, 146, 157, 168, 180, 204, 216, 229, 242, 255
//   246-255  (255,251,240) (160,160,164) (128,128,128) (255,0,0) (0,255,0)
//            (255,255,0) (0,0,255) (255,0,255) (0,255,255) (255,255,255)
// Each triple is stored blue, green, red (RGBQUAD order).

#include "platform/syscolors/SysColors.h"

#include <QList>

namespace tw::ui {

// The standard palette for that many colours: entries 0 and 255 for 1 or 2
// colours, entries 0 to 7 and 248 to 255 for 3 to 16, else all 256.
QList<tw::syscolors::Rgb> CreateStandardPalette(int colours = 256);

} // namespace tw::ui
