/*
 * Draws the grid and handles the mouse for a tree view whose item text spans the header's columns.
 * A delegate installed by the constructor insets the later columns, and drawRow lays the sunken
 * edges over a row once the base view has painted it. The mouse handlers compare a click with
 * m_cxAllColumns, which the owning window must keep equal to the sum of the section widths.
 */
#include "console/ui/CColumnTreeCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tw::ui {
namespace {

// Insets the texts of columns 1 and up as the column tree draws them.
class ColumnTextDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int m_indent = 9;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem inset(option);
        // With the default indent of 9, a cell from x 100 to 199 is drawn from 109 to 197.
        if (index.column() > 0)
            inset.rect.adjust(m_indent, 1, -2, -1);
        inset.textElideMode = Qt::ElideRight;
        QStyledItemDelegate::paint(painter, inset, index);
    }
};

} // namespace

CColumnTreeCtrl::CColumnTreeCtrl(QWidget* parent)
    : QTreeView(parent)
{
    setItemDelegate(new ColumnTextDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    // The window sizes the columns itself.
    header()->setStretchLastSection(false);
    // drawRow adds up the widths in logical order, which matches the screen only while sections
    // stay in place.
    header()->setSectionsMovable(false);
}

void CColumnTreeCtrl::SetColumnIndent(int indent)
{
    // The cast relies on the delegate set in the constructor, so no other delegate may be
    // installed on this view.
    static_cast<ColumnTextDelegate*>(itemDelegate())->m_indent = indent;
    viewport()->update();
}

int CColumnTreeCtrl::ColumnIndent() const
{
    return static_cast<const ColumnTextDelegate*>(itemDelegate())->m_indent;
}

void CColumnTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    // Sunken edges: a shadow line with a light line beside it.
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QRect row = option.rect;
    // Section sizes add up in content coordinates; the offset turns them into viewport ones.
    // Widths 100 and 50 scrolled by 30 give dark lines at x 68 and 118.
    const int offset = header()->offset();
    int x = 0;
    for (int column = 0; column < header()->count(); ++column) {
        x += header()->sectionSize(column);
        painter->setPen(dark);
        painter->drawLine(x - offset - 2, row.top(), x - offset - 2, row.bottom());
        painter->setPen(light);
        painter->drawLine(x - offset - 1, row.top(), x - offset - 1, row.bottom());
    }
    painter->setPen(dark);
    painter->drawLine(row.left(), row.bottom() - 1, row.right(), row.bottom() - 1);
    painter->setPen(light);
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
}

bool CColumnTreeCtrl::IsPastColumns(const QPoint& point) const
{
    return point.x() + header()->offset() > m_cxAllColumns;
}

void CColumnTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // Returning before the base handler leaves the selection as it was, so the focus has to be set
    // here.
    if (event->button() == Qt::LeftButton && IsPastColumns(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CColumnTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && IsPastColumns(point))
        return;
    const QModelIndex index = indexAt(point);
    QTreeView::mouseDoubleClickEvent(event);
    // The view toggles only from column 0; the other columns are the item too.
    if (event->button() == Qt::LeftButton && index.isValid() && index.column() > 0 && expandsOnDoubleClick()) {
        // The view keeps the expansion state on the column 0 index.
        const QModelIndex item = index.siblingAtColumn(0);
        setExpanded(item, !isExpanded(item));
    }
}

} // namespace tw::ui
