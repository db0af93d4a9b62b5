#pragma once
// Fonts by face name and size in points for windows that draw text
// themselves (the main window's background, the chart dialogs). The size
// becomes a pixel height for the given screen resolution
// (console/ui/core/PointSizeFont.h), so the same call gives the same font
// on every machine at the same resolution. Stateless. UI thread only.

#include <QFont>
#include <QString>

namespace tw::ui {

// The primary screen's vertical logical resolution, 96 without a screen.
int ScreenDotsPerInch();

// Weight bold or normal, the given flags, a proportional sans-serif face
// when the named one is not installed.
QFont CreatePointFont(const QString& face, int points, bool bold, bool italic, bool strikeOut = false,
    bool underline = false, int dotsPerInch = ScreenDotsPerInch());
// "MS Serif" at 18 points; "MS Sans Serif" at 12 points when that face is
// not installed.
QFont CreateTitleFont(int dotsPerInch = ScreenDotsPerInch());
// "MS Sans Serif" at 12 points.
QFont CreateTextFont(int dotsPerInch = ScreenDotsPerInch());

} // namespace tw::ui
