#pragma once
// Dialog units to pixels, for controls placed as a dialog template places
// them. A horizontal unit is a quarter of the template font's average
// character width, a vertical unit an eighth of its character height. The
// console's templates use "MS Sans Serif" at 8 points, whose average
// character width is 6 pixels and height 13 pixels at 96 dpi: 4 units
// across are 6 pixels, 8 units down are 13 pixels. Each coordinate is
// scaled on its own and rounded to the nearest pixel (halves away from
// zero), so a rectangle's right and bottom edges land where the template
// puts them and neighbouring controls never overlap by rounding.

#include <QRect>
#include <QSize>

namespace tw::ui {

class DialogUnits {
public:
    static constexpr const char* kTemplateFontFamily = "MS Sans Serif";
    static constexpr int kTemplateFontPoints = 8;
    static constexpr int kAverageCharWidth = 6; // pixels at 96 dpi
    static constexpr int kCharHeight = 13; // pixels at 96 dpi

    // Pixels of a horizontal and of a vertical coordinate or length.
    static int x(int units);
    static int y(int units);
    // A template size (the dialog's client area or a control's size).
    static QSize size(QSize units);
    // A template rectangle (left, top, width, height in units): its four
    // edges are scaled, then the size is taken between them.
    static QRect rect(const QRect& units);
};

} // namespace tw::ui
