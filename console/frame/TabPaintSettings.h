#pragma once
// The settings of one of the kit's tab paint managers, with the numbers the
// "Appearance" preferences use, and how they show on Qt's tab bars: the
// project's approximation of the kit's looks. UI thread only.
//
// appearance: "Property Page" 0 ... "Excel" 7, "Visio" 8, "Visual Studio 2005" 9
//             (Excel and Visio tabs are slanted, the others rounded)
// colour:     "Default" 1, "Visual Studio" 2, "Office 2003" 4, "Windows XP" 8, "Native XP" 16
// layout:     "Auto Size" 0, "Size To Fit" 1, "Fixed" 2, "Compressed" 3, "Multi-Row" 4, "Rotated" 5
// position:   "Top" 0, "Left" 1, "Bottom" 2, "Right" 3
// clientFrame: "Border" 0, "Single Line" 1, "None" 2

#include <QTabWidget>

class QTabBar;

namespace tw::ui {

struct TabPaintSettings {
    int appearance = 0;
    int colour = 1;
    int layout = 0;
    int position = 0;
    bool disableSystemColours = false;
    bool oneNoteColours = false;
    bool boldSelected = false;
    bool hotTracking = false;
    bool showIcons = false;
    bool staticFrame = false;
    int clientFrame = 0;

    friend bool operator==(const TabPaintSettings&, const TabPaintSettings&) = default;
};

QTabWidget::TabPosition TabPositionOf(int position);
QTabWidget::TabShape TabShapeOf(int appearance);

// Gives the bar the settings' layout, bold selected tab, icons and hot
// tracking; position and shape belong to the bar's owner.
void ApplyTabPaint(QTabBar& bar, const TabPaintSettings& settings);

} // namespace tw::ui
