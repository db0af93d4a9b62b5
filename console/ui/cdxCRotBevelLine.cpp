/*
 * Paints a caption that interrupts an etched line, in three layers: the face colour, the line
 * across the whole control, then a cleared rectangle with the text. The geometry comes from the
 * BevelLineLayout functions and is worked out anew on each call from the current size, text, font
 * and alignment. Nothing is cached, so CaptionRect(), CaptionAngle() and the painting agree
 * without any invalidation.
 */
#include "console/ui/cdxCRotBevelLine.h"

#include "console/ui/DrawingHelpers.h"
#include "console/ui/SysColor.h"
#include "console/ui/core/BevelLineLayout.h"

#include <QFontMetrics>
#include <QPainter>

namespace tw::ui {

cdxCRotBevelLine::cdxCRotBevelLine(QWidget* parent)
    : QLabel(parent)
{
}

cdxCRotBevelLine::cdxCRotBevelLine(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

int cdxCRotBevelLine::Alignment() const
{
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return BevelCentre;
    if (horizontal & Qt::AlignRight)
        return BevelRight;
    // Left, justified and unset horizontal alignment all end here.
    return BevelLeft;
}

int cdxCRotBevelLine::CaptionAngle() const
{
    return MakeBevelCaption(text(), LayoutBevelBand(size()).vertical, Alignment()).angle;
}

QRect cdxCRotBevelLine::CaptionRect() const
{
    if (text().isEmpty())
        return {};
    const BevelBand band = LayoutBevelBand(size());
    const BevelCaption caption = MakeBevelCaption(text(), band.vertical, Alignment());
    const QFontMetrics metrics(font());
    // Measures the padded text, so the padding spaces become the gap between the words and the
    // line.
    const QSize textSize(metrics.horizontalAdvance(caption.text), metrics.height());
    return BevelTextRect(band.line, caption.angle, Alignment(), textSize);
}

void cdxCRotBevelLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor shadow = SysColor(tw::syscolors::BtnShadow);
    const QColor highlight = SysColor(tw::syscolors::BtnHighlight);
    const QColor face = SysColor(tw::syscolors::BtnFace);
    painter.fillRect(rect(), face);
    const BevelBand band = LayoutBevelBand(size());
    Draw3dRect(painter, band.line, m_sunken ? shadow : highlight, m_sunken ? highlight : shadow);
    if (text().isEmpty())
        return;

    const BevelCaption caption = MakeBevelCaption(text(), band.vertical, Alignment());
    const QRect textRect = CaptionRect();
    // Set before the painter is turned, so the clip stays in widget coordinates.
    painter.setClipRect(textRect);
    // Wipes the line behind the caption, so it has to come after Draw3dRect and before the text.
    painter.fillRect(textRect, face);

    // Draw in the caption's own upright coordinates; a turned painter stands
    // in for the memory surface that is turned back on copying.
    QRect upright(QPoint(0, 0), textRect.size());
    // The origin moves to the bottom left corner and x then runs up the screen. Width and height
    // swap: a caption rectangle 20 wide and 100 high becomes an upright one of 100 by 20.
    if (caption.angle == 90) {
        painter.translate(textRect.left(), textRect.top() + textRect.height());
        painter.rotate(-90);
        upright = QRect(0, 0, textRect.height(), textRect.width());
    } else if (caption.angle == 270) {
        painter.translate(textRect.left() + textRect.width(), textRect.top());
        painter.rotate(90);
        upright = QRect(0, 0, textRect.height(), textRect.width());
    } else {
        painter.translate(textRect.topLeft());
    }
    painter.setFont(font());
    const QString shown = QFontMetrics(font()).elidedText(caption.text, Qt::ElideRight, upright.width());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (isEnabled()) {
        painter.setPen(SysColor(tw::syscolors::BtnText));
    } else {
        // Converts one pixel right and down on the screen into the turned coordinates. At 90
        // degrees (1, 1) becomes (-1, 1), so the highlight falls on the same side at each angle.
        const QPoint offset = RotatePoint(QPoint(1, 1), RotationIndex(caption.angle));
        painter.setPen(highlight);
        painter.drawText(upright.translated(offset), flags, shown);
        painter.setPen(shadow);
    }
    painter.drawText(upright, flags, shown);
}

} // namespace tw::ui
