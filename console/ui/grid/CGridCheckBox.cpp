/*
 * Draws a numeric cell value as a tick box in the application's style and flips that value on a
 * left-button release. Painting and hit testing both take the box from BoxRect, so the area that
 * reacts is the area that is drawn.
 */
#include "console/ui/grid/CGridCheckBox.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/GridTableModel.h"
#include "console/ui/grid/core/GridAppearance.h"

#include "console/scripts/LineValues.h"

#include "platform/syscolors/SysColors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tw::grid {

// The box sits 2 pixels in from the left and is centred vertically: in a cell 20 high it starts
// (20 - 16) / 2 = 2 below the top.
QRect CGridCheckBox::BoxRect(const QRect& cell)
{
    return QRect(cell.left() + 2, cell.top() + (cell.height() - kBoxSize) / 2, kBoxSize, kBoxSize);
}

void CGridCheckBox::Paint(QPainter& painter, const QStyleOptionViewItem&, const GridCellPaint& cell) const
{
    // Selected cells and printed pages keep the background they already have.
    if (!cell.selected && cell.style.interior == 0xFFFFFFU && !Host().IsPrinting())
        painter.fillRect(cell.rect, ui::FromColorRef(SysColorRef(syscolors::Window)));
    QStyleOptionButton box;
    box.rect = BoxRect(cell.rect);
    box.state
        = scripts::LeadingDecimal(cell.style.value.value_or(QString())) != 0 ? QStyle::State_On : QStyle::State_Off;
    if (!IsReadOnly(cell))
        box.state |= QStyle::State_Enabled;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
}

bool CGridCheckBox::MouseEvent(QEvent* event, const GridCellPaint& cell)
{
    if (event->type() != QEvent::MouseButtonRelease || IsReadOnly(cell))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !BoxRect(cell.rect).contains(mouse->position().toPoint()))
        return false;
    const bool checked = scripts::LeadingDecimal(cell.style.value.value_or(QString())) != 0;
    // The host is told after the write, so it finds the new text in the model. A value such as 5
    // counts as ticked and becomes 0; the next click gives 1, not 5.
    Host().Model().EditValue(cell.row, cell.column, checked ? QStringLiteral("0") : QStringLiteral("1"));
    Host().CellModified(cell.row, cell.column);
    return true;
}

} // namespace tw::grid
