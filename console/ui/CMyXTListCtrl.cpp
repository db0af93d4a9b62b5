/*
 * Scrolls the table as usual, then repaints the viewport at once if grid lines show and the left
 * button is down.
 */
#include "console/ui/CMyXTListCtrl.h"

#include <QGuiApplication>

namespace tw::ui {

CMyXTListCtrl::CMyXTListCtrl(QWidget* parent)
    : QTableView(parent)
{
}

void CMyXTListCtrl::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (HasGridLines() && (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0)
        viewport()->repaint();
}

} // namespace tw::ui
