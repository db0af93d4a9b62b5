#pragma once
// Geometry of the docking bar with caption buttons: the insets and sizing
// edge by dock side, where the five caption buttons and the two gripper bars
// sit, and the sizes a drag of the sizing edge gives. Rectangles are in
// pixels; "client" is the area inside the insets. Pure.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace tw::ui {

enum class DockSide { Top, Bottom, Left, Right, Floating };

// Top or bottom: the caption runs down the left side.
inline bool IsHorzDocked(DockSide side)
{
    return side == DockSide::Top || side == DockSide::Bottom;
}
// Left or right: the caption runs along the top.
inline bool IsVertDocked(DockSide side)
{
    return side == DockSide::Left || side == DockSide::Right;
}

struct CaptionFrame {
    QMargins clientInsets; // of the window rectangle
    QRect edge; // the sizing edge in window coordinates; empty when floating
};

// The frame of a bar whose window is `windowSize`, the edge `edgeWidth` thick
// on the side that faces the centre of the frame.
CaptionFrame CaptionFrameFor(DockSide side, QSize windowSize, int edgeWidth);

// The caption buttons in the order hide, dock/float, icon size, preferences,
// favourites, for a client area `clientWidth` wide; none while floating
// (all empty). Icon size is never shown and keeps the first slot.
std::array<QRect, 5> CaptionButtonRects(DockSide side, int clientWidth);

// The two raised bars of the gripper beside `buttons` caption buttons; both
// empty while floating.
std::array<QRect, 2> GripperRects(DockSide side, QRect client, int buttons);

// The docked size after the edge moved by `delta` from where a drag began
// with `oldSize`, each dimension kept within `minimum` and `maximum`.
QSize TrackedSize(DockSide side, QSize oldSize, QPoint delta, QSize minimum, QSize maximum);

// Where the tracker of an edge drag stands: `edge` (in the dock site's
// coordinates) moved by the change from `oldSize` to `newSize`, deflated by 1.
QRect TrackerRect(DockSide side, QRect edge, QSize oldSize, QSize newSize);

// The largest docked size: the dock site's client area less what the other
// bars on the bar's axis take (`otherBars`, the sum of their sizes) and 4 x 4,
// plus the bar's own size, which those bars include.
QSize MaxDockSize(QSize siteClient, QSize otherBars, QSize own);

// The fixed layout a docked bar reports: the stretched extent along its
// dock, else the width of the top dock bar or height of the left dock bar
// plus 4; across the dock the height of `sizeHorz` (horizontal) or the width
// of `sizeVert`.
QSize FixedLayout(bool stretch, bool horizontal, int topDockWidth, int leftDockHeight, QSize sizeHorz, QSize sizeVert);

} // namespace tw::ui
