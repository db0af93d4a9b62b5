#pragma once
// The arithmetic of a display grid's appearance, sizing and geometry keys:
// where the appearance comes from, the bar tint, the widths fitted to the
// window, picture cells, dragged row heights and the settings keys of a
// display's window geometry. Pure functions; thread-safe.

#include "console/core/LOGFONT.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace tw::customdisplay {
class CCusDspDef;
}
namespace tw::settings {
class CPrefs;
}

namespace tw::display {

// The nine appearance values of a display grid; colours Windows RGB values.
struct DspAppearance {
    int extraHeight = 4;
    int rowsPerBar = 2;
    bool alternateBars = true;
    bool fillBackground = true;
    bool gridLines = false;
    LOGFONT font;
    std::int32_t background = 0xF0C0C0;
    std::int32_t gridColour = 0;
    std::int32_t textColour = 0;
};

// A custom display's own appearance when its definition asks for one, else
// the preferences' with "List Display Custom" set, else those of freshly
// built preferences; the extra row height held to 0 to 9 pixels.
DspAppearance ChooseDspAppearance(const customdisplay::CCusDspDef* definition, const settings::CPrefs& prefs);

// Per channel (background + 6 window) / 7.
std::int32_t BarTint(std::int32_t background, std::int32_t window);

// Column widths fitted to a client width: `available` = client width - 1;
// every column grows by (available - total) / n, or shrinks by the ceiling
// of (total - available) / n, and the last one takes what is left when that
// is above 0. Below 50 pixels of client width the widths stay.
std::vector<int> FitWidthsToWindow(std::vector<int> widths, int clientWidth);

// A data row's height after its border was dragged: at least 10 pixels.
int DraggedRowHeight(int dragged);

// The bitmap of a picture cell's text "#BMP(n...": n; none for any other.
std::optional<std::uint32_t> PictureCellBitmap(QStringView text);

// "List Display Geometry %08X %08X" and "Tree Display Geometry %08X %08X"
// with the display type and the title checksum of a custom display (type
// 2), 0 for every other type.
QString ListGeometryKey(int displayType, const QString& title);
QString TreeGeometryKey(int displayType, const QString& title);

} // namespace tw::display
