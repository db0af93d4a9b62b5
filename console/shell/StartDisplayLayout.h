#pragma once
// The arithmetic of the window arrangements that a start-display request
// asks for: the pane widths a request carries, corrected for the window
// that is active when it arrives, and the two panes of the MDI client area.
// Pure; rectangles are in the client area's coordinates unless said.

#include <QRect>
#include <QSize>

namespace tw::shell {

// The proportions of the two panes; 0 stands for "not given".
struct PaneWidths {
    int left = 0;
    int right = 0;
};

struct TwoPanes {
    QRect left;
    QRect right;
};

// When the active child window fills the client area's left side (its left
// and top edges exactly one edge width inside the area's, both rectangles
// in one coordinate system) and is taller than three quarters of the area,
// it keeps its width as the left pane: the left width becomes its width
// plus the edge width and the right width 0. Otherwise `requested`.
PaneWidths CorrectPaneWidths(
    const PaneWidths& requested, const QRect& clientArea, const QRect& activeChild, const QSize& edge);

// The two panes of a client area of size `client`: halves of the area less
// two edge widths, or, when the widths differ, divided in their proportion
// (a missing one is the area's width less the other) with the dividing line
// one edge width before it. Widths whose sum is not positive give halves.
TwoPanes TwoPaneLayout(const QSize& client, const QSize& edge, const PaneWidths& widths);

} // namespace tw::shell
