/*
 * Adds a "..." button to the right end of a text cell. ButtonRect gives the place for both drawing
 * and hit testing, and a left release inside it goes to the virtual OnButton, which tells the host
 * unless a derived cell does more.
 */
#include "console/ui/grid/COwnGXHotSpotEditNoWrap.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tw::grid {

QRect COwnGXHotSpotEditNoWrap::ButtonRect(const QRect& cell)
{
    // QRect's right() is the last pixel inside the cell, hence the + 1 that makes the button end
    // exactly there. Its height stops at 20 in taller cells.
    return QRect(cell.right() - kButtonWidth + 1, cell.top(), kButtonWidth, std::min(cell.height(), 20));
}

void COwnGXHotSpotEditNoWrap::Paint(
    QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const
{
    GridCellPaint text = cell;
    // The text gives up the button's width even when no button is drawn, so it does not shift when
    // the cell becomes current.
    text.rect.setRight(cell.rect.right() - kButtonWidth);
    COwnGXEditControlNoWrap::Paint(painter, option, text);
    if (!cell.current)
        return;
    QStyleOptionButton button;
    button.rect = ButtonRect(cell.rect);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.text = QStringLiteral("...");
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, &painter);
}

bool COwnGXHotSpotEditNoWrap::MouseEvent(QEvent* event, const GridCellPaint& cell)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !ButtonRect(cell.rect).contains(mouse->position().toPoint()))
        return false;
    OnButton(cell);
    return true;
}

void COwnGXHotSpotEditNoWrap::OnButton(const GridCellPaint& cell)
{
    Host().CellButtonClicked(cell.row, cell.column);
}

} // namespace tw::grid
