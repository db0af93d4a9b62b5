#pragma once
// Draws the ten border styles of a chart's boxes inside a rectangle, in
// light and dark shades of the box's colour: raised and sunken edges,
// shadows, plain, etched and framed lines and a bevel. A width below 1
// draws 1; style None and styles outside 0 to 9 draw nothing. The box
// inside the border is left as it was. UI thread only (QPainter).

#include <QColor>
#include <QRect>

class QPainter;

namespace tw::chart {

// The part of `rect` inside a border of that style and width.
QRect InsideBorder(const QRect& rect, int style, int width);

void DrawBorder(QPainter& painter, const QRect& rect, int style, int width, const QColor& boxColour);

} // namespace tw::chart
