#pragma once
// Where a stored window place comes back: a place kept from a screen or a
// window area that is no longer there (a monitor unplugged, a smaller
// resolution, a smaller main window) must not leave the window where it
// cannot be seen. UI thread only.

#include <QRect>

class QWidget;

namespace tw::ui {

// The rectangle moved inside the area, and cut to the area's size where it
// is larger. A rectangle already inside comes back unchanged; with an empty
// area it comes back as given.
QRect FitInto(const QRect& rect, const QRect& area);

// The rectangle (window geometry, global pixels) fitted into the available
// area of the screen that holds its centre, or of the primary screen when
// no screen holds it; as given when there is no screen.
QRect FitOnScreen(const QRect& rect);

// A stored geometry for the window: a child window's (an MDI sub-window's)
// fitted into its parent's area, a top-level window's onto a screen.
QRect FitWindowPlace(const QWidget& window, const QRect& rect);

} // namespace tw::ui
