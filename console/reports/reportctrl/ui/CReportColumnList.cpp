/*
 * Lists the columns a report control has hidden and runs the drag that puts one back on its
 * header. A left press starts the drag, moves carry a floating image and work out the drop
 * position from the header's divider, and the release ends the drag before asking the control to
 * show the column. A non-null m_dragWnd marks a drag as running. The control refills the list when
 * its shown columns change, so entry pointers must not be kept across calls that show or hide a
 * column.
 */
#include "console/reports/reportctrl/ui/CReportColumnList.h"

#include "console/reports/reportctrl/ui/CReportCtrl.h"
#include "console/ui/CFlatHeaderCtrl.h"
#include "console/ui/CHeaderDragWnd.h"
#include "console/ui/SysColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tw::reports {

namespace report_column_list {

// Entries look like header buttons: a raised frame on the button face,
// selected ones sunk in the shadow colour, locked ones embossed.
class ColumnButtonDelegate final : public QStyledItemDelegate {
public:
    // The list is also the Qt parent and deletes the delegate, so m_list stays valid for as long
    // as the delegate paints.
    explicit ColumnButtonDelegate(CReportColumnList* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        using ui::SysColor;
        namespace sc = tw::syscolors;
        const QRect rect = option.rect;
        const bool locked = m_list->IsColumnLocked(index.data(Qt::UserRole).toInt());
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->fillRect(rect, SysColor(selected ? sc::BtnShadow : sc::BtnFace));
        painter->setPen(SysColor(sc::BtnHighlight));
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->setPen(SysColor(sc::DkShadow3D));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        const QRect text = rect.adjusted(3, 0, -3, 0);
        const QString title = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width());
        const int flags = int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        if (selected) {
            painter->setPen(SysColor(locked ? sc::BtnFace : sc::BtnHighlight));
        } else if (locked) {
            // The embossed look takes two passes: a highlight copy one pixel down and to the
            // right, then the shadow-coloured title over it in its true place.
            painter->setPen(SysColor(sc::BtnHighlight));
            painter->drawText(text.translated(1, 1), flags, title);
            painter->setPen(SysColor(sc::BtnShadow));
        } else {
            painter->setPen(SysColor(sc::WindowText));
        }
        painter->drawText(text, flags, title);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
    }

private:
    CReportColumnList* m_list;
};

} // namespace report_column_list

CReportColumnList::CReportColumnList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new report_column_list::ColumnButtonDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CReportColumnList::~CReportColumnList()
{
    // The drag ends while m_control is still set, because EndDrag needs it to clear the header's
    // marker. The control is told to let go only if it still points here, since another list may
    // have taken this one's place.
    EndDrag();
    if (m_control != nullptr && m_control->GetColumnList() == this)
        m_control->SetColumnList(nullptr);
}

bool CReportColumnList::SetReportCtrl(CReportCtrl* control)
{
    // The list stays empty after this until the next Refill, even when a control is given.
    m_control = control;
    clear();
    return control != nullptr;
}

void CReportColumnList::Refill()
{
    clear();
    if (m_control == nullptr)
        return;
    const CReportItemModel& items = m_control->Items();
    for (int column = 0; column < items.GetColumnCount(); ++column) {
        if (m_control->IsColumnVisible(column) || !IncludeColumn(column))
            continue;
        // Rows skip the visible columns, so a row number is not a column number: with columns 0 to
        // 3 and only 1 shown, row 1 stands for column 2. The drag reads the column from this role.
        auto* entry = new QListWidgetItem(items.GetColumn(column).title, this);
        entry->setData(Qt::UserRole, column);
    }
}

bool CReportColumnList::IncludeColumn(int) const
{
    return true;
}

bool CReportColumnList::IsColumnLocked(int) const
{
    return false;
}

bool CReportColumnList::BeginDrag(const QPoint& global)
{
    // The result does not tell whether a drag runs: a press on empty space gives true and starts
    // none. The mouse handlers test m_dragWnd instead.
    if (count() == 0 || m_control == nullptr)
        return false;
    QListWidgetItem* entry = itemAt(viewport()->mapFromGlobal(global));
    if (entry == nullptr)
        return true;
    // Scrolling can move the entry, so it comes before the entry's rectangle is read for the drag
    // image.
    scrollToItem(entry);
    const int column = entry->data(Qt::UserRole).toInt();
    if (IsColumnLocked(column))
        return false;
    m_dragged = column;
    m_dropPosition = -1;
    const QRect entryRect = visualItemRect(entry);
    const QRect image(
        viewport()->mapToGlobal(QPoint(0, entryRect.top())), QSize(viewport()->width(), entryRect.height()));
    m_dragWnd = new ui::CHeaderDragWnd(image, m_control->GetHeader(), column);
    // Both rectangles are taken once, in screen points, and serve for the whole drag.
    m_listRect = QRect(mapToGlobal(QPoint(0, 0)), size());
    ui::CFlatHeaderCtrl* header = m_control->GetHeader();
    m_headerRect = QRect(header->mapToGlobal(QPoint(0, 0)), header->size());
    return true;
}

void CReportColumnList::Dragging(const QPoint& global)
{
    if (m_dragWnd == nullptr || m_control == nullptr)
        return;
    m_dragWnd->move(global - QPoint(m_dragWnd->width() / 2, m_dragWnd->height() / 2));
    m_dragWnd->show();
    m_dragWnd->raise();
    // Over the list the last drop position is left as it was; Dropped tests the list rectangle
    // itself and shows nothing there.
    if (m_listRect.contains(global)) {
        viewport()->setCursor(Qt::SizeAllCursor);
        return;
    }
    ui::CFlatHeaderCtrl* header = m_control->GetHeader();
    const int visual = header->SetHotDividerAt(global);
    if (visual >= 0) {
        // The marker stands before a visual index; shown positions count
        // only the shown sections before it.
        int position = 0;
        // For example, with three sections of which the second is hidden, a marker before visual
        // index 2 gives position 1. The bound keeps a marker after the last section from reading
        // past the end.
        for (int before = 0; before < std::min(visual, header->count()); ++before)
            position += header->isSectionHidden(header->logicalIndex(before)) ? 0 : 1;
        m_dropPosition = position;
    }
    viewport()->setCursor(m_headerRect.contains(global) ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
}

void CReportColumnList::Dropped(const QPoint& global)
{
    // EndDrag resets both members, so they are copied first. The drag has to be over before
    // ShowColumn, which makes the control refill this list.
    const int column = m_dragged;
    const int position = m_dropPosition;
    const bool onList = m_listRect.contains(global);
    EndDrag();
    if (column < 0 || m_control == nullptr || onList)
        return;
    // With no column shown there is no divider to aim at, so a drop anywhere off the list shows
    // the column as the first one. Otherwise a drop position must have been found.
    if (m_control->GetVisibleColumnCount() > 0) {
        if (position >= 0)
            m_control->ShowColumn(column, position);
    } else {
        m_control->ShowColumn(column, 0);
    }
}

void CReportColumnList::CancelDrag()
{
    EndDrag();
}

void CReportColumnList::EndDrag()
{
    // Also runs when no drag is under way, as from the destructor; then the header's marker is
    // left alone and the delete acts on null.
    if (m_control != nullptr && m_dragWnd != nullptr)
        m_control->GetHeader()->SetHotDivider(-1);
    delete m_dragWnd;
    m_dragWnd = nullptr;
    m_dragged = -1;
    m_dropPosition = -1;
    viewport()->unsetCursor();
}

void CReportColumnList::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, so the pressed entry is already selected when the drag starts.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        BeginDrag(event->globalPosition().toPoint());
}

void CReportColumnList::mouseMoveEvent(QMouseEvent* event)
{
    // The base class does not see moves during a drag, so they cannot change the selection.
    if (m_dragWnd != nullptr && (event->buttons() & Qt::LeftButton) != 0) {
        Dragging(event->globalPosition().toPoint());
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void CReportColumnList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragWnd != nullptr && event->button() == Qt::LeftButton) {
        Dropped(event->globalPosition().toPoint());
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

} // namespace tw::reports
