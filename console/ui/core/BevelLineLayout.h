#pragma once
// The geometry of the bevel line label: the turn of a point or rectangle by
// a multiple of 90 degrees, the etched band through the middle of the
// control, the caption's angle and padding and the rectangle the caption
// takes on the band. Pure.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace tw::ui {

// (degrees / 90) modulo 4, made positive: 0, 1, 2 or 3.
int RotationIndex(int degrees);

// Index 0 is the identity, 1 gives (-y, x), 2 gives (-x, -y), 3 gives (y, -x).
QPoint RotatePoint(QPoint point, int index);

// Turns both corners (right and bottom exclusive) and orders the results.
QRect RotateRect(const QRect& rect, int index);

enum BevelAlignment { BevelLeft = 0, BevelCentre = 1, BevelRight = 2 };

struct BevelBand {
    QRect line; // 2 pixels across, the full length of the control
    bool vertical = false; // a square control counts as vertical
};

BevelBand LayoutBevelBand(QSize client);

struct BevelCaption {
    QString text; // padded, without a leading "~"
    int angle = 0; // 0, 90 (reads upwards) or 270 (reads downwards)
};

// Horizontal: angle 0. Vertical: 90, or 270 when the text begins with "~".
// Two spaces go in front unless left-aligned and behind unless
// right-aligned. An empty text stays empty, unpadded.
BevelCaption MakeBevelCaption(const QString& text, bool vertical, int alignment);

// Where the caption of the given one-line size (width along the text)
// goes on the band, grown by one pixel at the bottom and, right-aligned,
// by one at the left. Alignments other than centre and right count as left.
QRect BevelTextRect(const QRect& line, int angle, int alignment, QSize text);

} // namespace tw::ui
