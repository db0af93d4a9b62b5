#pragma once
// Where a stored window place comes back: a place kept from a screen that
// is no longer there (a monitor unplugged, a smaller resolution) must not
// leave the window where it cannot be seen. UI thread only.

#include <QRect>

namespace tw::ui {

// The rectangle moved inside the area, and cut to the area's size where it
// is larger. A rectangle already inside comes back unchanged; with an empty
// area it comes back as given.
QRect FitInto(const QRect& rect, const QRect& area);

// The rectangle (window geometry, global pixels) fitted into the available
// area of the screen that holds its centre, or of the primary screen when
// no screen holds it; as given when there is no screen.
QRect FitOnScreen(const QRect& rect);

} // namespace tw::ui
