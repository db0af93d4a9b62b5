/*
 * Draws a style push button over a cell and turns a left press and release into a click for the
 * grid. The press stores its cell, which Paint reads to show the button sunken and the release
 * compares with its own cell.
 */
#include "console/ui/grid/COwnGXPushbutton.h"

#include "console/ui/grid/GridTableModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tw::grid {

void COwnGXPushbutton::Paint(QPainter& painter, const QStyleOptionViewItem&, const GridCellPaint& cell) const
{
    QStyleOptionButton button;
    button.rect = cell.rect;
    button.text = cell.style.choiceList.value_or(QString());
    button.fontMetrics = QFontMetrics(Host().Model().CellFont(cell.style));
    if (!IsReadOnly(cell))
        button.state |= QStyle::State_Enabled;
    if (IsPressed(cell.row, cell.column))
        button.state |= QStyle::State_Sunken;
    else
        button.state |= QStyle::State_Raised;
    if (cell.current)
        button.features |= QStyleOptionButton::DefaultButton;
    painter.save();
    painter.setFont(Host().Model().CellFont(cell.style));
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, &painter);
    painter.restore();
}

bool COwnGXPushbutton::MouseEvent(QEvent* event, const GridCellPaint& cell)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || IsReadOnly(cell))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = true;
        m_row = cell.row;
        m_column = cell.column;
        return true;
    }
    // Worked out before the flag is cleared, because IsPressed reads that flag. A release outside
    // the cell ends the press without a click.
    const bool click = IsPressed(cell.row, cell.column) && cell.rect.contains(mouse->position().toPoint());
    m_pressed = false;
    if (click)
        Host().CellButtonClicked(cell.row, cell.column);
    return true;
}

QSize COwnGXPushbutton::SizeHint(const QStyleOptionViewItem& option, const GridCellPaint& cell) const
{
    const QFontMetrics metrics(Host().Model().CellFont(cell.style));
    // Adds 26 pixels to the caption's width and 8 to the font's height, but never goes below the
    // row's height: a font of 16 in a row of 20 gives 24.
    return QSize(metrics.horizontalAdvance(cell.style.choiceList.value_or(QString())) + 16 + 10,
        std::max(metrics.height() + 8, option.rect.height()));
}

} // namespace tw::grid
