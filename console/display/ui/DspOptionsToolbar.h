#pragma once
// The "Display Options" bar's toolbar (184): Start, Pause, Stop, Display
// as HTML, Export List, Find, Adjust and Resize Column Widths, Chart and
// Telnet, with separators after Stop, Find and Resize, and 24 x 24
// pictures of our own. UI thread only (the pictures are drawn).

#include "console/ui/UiResources.h"

namespace tw::display {

ui::ToolbarResource DisplayOptionsToolbar();

} // namespace tw::display
