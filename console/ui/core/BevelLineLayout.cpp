/*
 * Works out where a bevel line and its caption go, as plain arithmetic on integers. The band fixes
 * the direction, the direction and text fix the caption's angle and padding, and the measured size
 * of that padded text then gives its rectangle. The steps must run in this order with the same
 * alignment throughout. Point and rectangle turns share one index from 0 to 3.
 */
#include "console/ui/core/BevelLineLayout.h"

#include <algorithm>

namespace tw::ui {

int RotationIndex(int degrees)
{
    // The remainder of a negative number is negative in C++, hence the added 4: -90 gives -1, then
    // 3.
    return ((degrees / 90) % 4 + 4) % 4;
}

QPoint RotatePoint(QPoint point, int index)
{
    static constexpr int kCos[4] = { 0, -1, 0, 1 };
    static constexpr int kSin[4] = { 1, 0, -1, 0 };
    const int c = kCos[index & 3];
    const int s = kSin[index & 3];
    return { point.x() * s + point.y() * c, point.y() * s - point.x() * c };
}

QRect RotateRect(const QRect& rect, int index)
{
    const QPoint a = RotatePoint(QPoint(rect.left(), rect.top()), index);
    // Uses left + width because QRect::right() is one pixel less. A 10 by 4 rectangle at the
    // origin turned by index 1 becomes (-4, 0) with size 4 by 10.
    const QPoint b = RotatePoint(QPoint(rect.left() + rect.width(), rect.top() + rect.height()), index);
    const int left = std::min(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    return { left, top, std::max(a.x(), b.x()) - left, std::max(a.y(), b.y()) - top };
}

BevelBand LayoutBevelBand(QSize client)
{
    BevelBand band;
    band.vertical = client.width() <= client.height();
    band.line = band.vertical ? QRect(client.width() / 2, 0, 2, client.height())
                              : QRect(0, client.height() / 2, client.width(), 2);
    return band;
}

BevelCaption MakeBevelCaption(const QString& text, bool vertical, int alignment)
{
    BevelCaption caption;
    caption.text = text;
    // Only a vertical caption gives "~" a meaning; a horizontal one keeps it as text.
    if (vertical) {
        caption.angle = 90;
        if (caption.text.startsWith(QLatin1Char('~'))) {
            caption.angle = 270;
            caption.text.remove(0, 1);
        }
    }
    // Tests the original text, so a vertical caption of just "~" still gets its padding.
    if (text.isEmpty())
        return caption;
    static const QString kPadding = QStringLiteral("  ");
    if (alignment == BevelCentre || alignment == BevelRight)
        caption.text.prepend(kPadding);
    if (alignment != BevelRight)
        caption.text.append(kPadding);
    return caption;
}

QRect BevelTextRect(const QRect& line, int angle, int alignment, QSize text)
{
    const int w = text.width();
    const int h = text.height();
    const int lineLeft = line.left();
    const int lineTop = line.top();
    const int lineRight = line.left() + line.width();
    const int lineBottom = line.top() + line.height();
    int left = 0, top = 0, right = 0, bottom = 0;
    // Where the caption starts along the band, for each alignment.
    auto along = [alignment, w](int start, int end, bool fromEnd) {
        if (alignment == BevelCentre)
            return start + (end - start - w) / 2;
        // Reading upwards swaps the ends. On a band from 0 to 200, a left-aligned caption 60 long
        // starts at 140 and ends at the bottom.
        const bool atEnd = (alignment == BevelRight) != fromEnd;
        return atEnd ? end - w : start;
    };
    if (angle == 0) {
        left = along(lineLeft, lineRight, false);
        right = left + w;
        top = lineTop - h / 2 - 2;
        bottom = top + h;
    } else {
        left = angle == 90 ? lineLeft - h / 2 - 1 : lineLeft - h / 2 + 1;
        right = left + h;
        // Text reading upwards starts at the bottom.
        top = along(lineTop, lineBottom, angle == 90);
        bottom = top + w;
    }
    // For a 200 by 20 control and a text of 60 by 14, left-aligned, the rectangle is (0, 1) with
    // size 60 by 15.
    bottom += 1;
    if (alignment == BevelRight)
        left -= 1;
    return { left, top, right - left, bottom - top };
}

} // namespace tw::ui
