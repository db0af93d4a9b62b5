/*
 * Paints a cell's text line by line and offers a line edit for typing. Paint asks the virtual
 * DisplayText what to show, so a derived cell can change the text without changing the drawing,
 * and passes it to DrawTextLines, which breaks, places and clips the lines.
 */
#include "console/ui/grid/COwnGXEditControlNoWrap.h"

#include "console/ui/grid/GridTableModel.h"
#include "console/ui/grid/core/TextLines.h"

#include <QLineEdit>
#include <QPainter>

namespace tw::grid {

void COwnGXEditControlNoWrap::Paint(
    QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const
{
    const QString text = DisplayText(cell);
    if (text.isEmpty())
        return;
    painter.save();
    // Must come before DrawTextLines, which measures and draws with whatever font the painter
    // holds by then. The surrounding save and restore keep these settings from reaching the next
    // cell.
    PrepareText(painter, option, cell);
    DrawTextLines(
        painter, text, cell.rect.adjusted(2, 0, -2, 0), option.displayAlignment, cell.style.wordWrap.value_or(false));
    painter.restore();
}

QString COwnGXEditControlNoWrap::DisplayText(const GridCellPaint& cell) const
{
    return cell.style.value.value_or(QString());
}

void COwnGXEditControlNoWrap::DrawTextLines(
    QPainter& painter, const QString& text, const QRect& rect, Qt::Alignment alignment, bool wordBreak) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    // Widths come from the painter's own font, so the breaks fit the text as it is drawn.
    const MeasureText measure = [&metrics](QStringView piece) { return metrics.horizontalAdvance(piece.toString()); };
    const QList<TextLine> lines = ComputeLineBreaks(text, rect.width(), wordBreak, measure);
    const int lineHeight = metrics.height() + metrics.leading();
    // Lines beyond those that fit are not drawn, and the block is aligned by the lines shown: 3
    // shown lines of 16 pixels make a block of 48.
    const int shown = std::min<int>(int(lines.size()), VisibleLineCount(rect.height(), lineHeight));
    LineBlockAlign block = LineBlockAlign::Top;
    if (alignment.testFlag(Qt::AlignVCenter))
        block = LineBlockAlign::Centre;
    else if (alignment.testFlag(Qt::AlignBottom))
        block = LineBlockAlign::Bottom;
    int y = rect.top() + LineBlockOffset(rect.height(), shown * lineHeight, metrics.leading(), block);
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    painter.save();
    painter.setClipRect(rect);
    // The breaks are already made, so each piece is drawn as a single line at the top of its own
    // strip; Qt must not wrap it again.
    for (int i = 0; i < shown; ++i, y += lineHeight)
        painter.drawText(QRect(rect.left(), y, rect.width(), lineHeight),
            int(horizontal | Qt::AlignTop) | Qt::TextSingleLine, text.mid(lines[i].start, lines[i].length));
    painter.restore();
}

QWidget* COwnGXEditControlNoWrap::CreateEditor(QWidget* parent, const GridCellPaint& cell) const
{
    if (IsReadOnly(cell))
        return nullptr;
    return new QLineEdit(parent);
}

} // namespace tw::grid
