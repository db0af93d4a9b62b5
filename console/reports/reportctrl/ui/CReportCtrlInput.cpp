// CReportCtrl: hit testing, mouse, keys, wheel, focus, tips and the header's notifications.
#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include "console/reports/reportctrl/ui/CReportTipWnd.h"
#include "console/ui/CFlatHeaderCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace tw::reports {

namespace report_ctrl_input {

// The classic mouse key flags of a notification.
quint32 KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The bits add up: a left press with Ctrl held gives 0x01 | 0x08 = 0x09.
    quint32 flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= 0x01;
    if (buttons & Qt::RightButton)
        flags |= 0x02;
    if (modifiers & Qt::ShiftModifier)
        flags |= 0x04;
    if (modifiers & Qt::ControlModifier)
        flags |= 0x08;
    if (buttons & Qt::MiddleButton)
        flags |= 0x10;
    return flags;
}

} // namespace report_ctrl_input

using report_ctrl_input::KeyFlags;

// Takes a snapshot of the layout for one hit test. The three functions at the end capture this and
// read rows and cells only when called, so the result must not outlive the control.
ReportHitGeometry CReportCtrl::HitGeometry() const
{
    ReportHitGeometry g;
    if ((m_style & RVS_TEMPLATEROW) != 0)
        g.templateRow = QRect(m_rectTemplate.left(), m_rectTemplate.top(), m_rectTemplate.width(), m_rowHeight);
    g.report = m_rectReport;
    g.scroll = horizontalScrollBar()->value();
    g.totalWidth = TotalWidth();
    g.firstRow = FirstRow();
    g.rowCount = m_rows.rowCount();
    g.rowHeight = m_rowHeight;
    g.spacing = m_spacing;
    g.imageWidth = m_imageSize.width();
    g.checkWidth = m_checkSize.width();
    // Sections go in by header position, each carrying its column number. HeaderOrder is not
    // const, hence the cast.
    for (const int column : const_cast<CReportCtrl*>(this)->HeaderOrder())
        g.sections.append({ m_header->sectionPosition(column), m_header->sectionSize(column), column });
    g.itemOf = [this](int row) { return m_rows.ItemFromRow(row); };
    g.previewOf = [this](int item) { return m_items.GetItemEntry(item, -1, 0).previewHeight; };
    g.cellOf = [this](int item, int column) { return m_items.GetItemEntry(item, column, RVIM_TEXT).Cell(column); };
    return g;
}

int CReportCtrl::HitTest(CReportHitTest& hit) const
{
    return ReportHitTestPoint(HitGeometry(), hit);
}

// Runs the hit test and fills both the caller's hit and the notification from it, so the owner and
// the control act on the same result.
CReportNotify CReportCtrl::MouseNotify(const QMouseEvent& event, CReportHitTest& hit) const
{
    hit.point = event.position().toPoint();
    HitTest(hit);
    CReportNotify notify;
    notify.keyFlags = KeyFlags(event.buttons(), event.modifiers());
    notify.x = hit.point.x();
    notify.y = hit.point.y();
    notify.hitFlags = hit.flags;
    notify.item = hit.item;
    notify.subItem = hit.subItem;
    // Item data is read only for real items; negative item numbers and virtual lists leave the
    // field at its default.
    if (hit.item >= 0 && !m_items.IsVirtual())
        notify.data = GetItemData(hit.item);
    return notify;
}

// The base class is not called, so Qt's own press handling and selection stay out of the way. The
// left button goes to OnLeftButtonDown; for the right one the owner may stop the selection with a
// non-zero answer.
void CReportCtrl::mousePressEvent(QMouseEvent* event)
{
    m_tip->Hide();
    if (event->button() == Qt::LeftButton) {
        OnLeftButtonDown(event);
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    setFocus(Qt::MouseFocusReason);
    CReportHitTest hit;
    CReportNotify notify = MouseNotify(*event, hit);
    if (Notify(RVN_RBUTTONDOWN, notify) != 0)
        return;
    // With Shift or Ctrl held, a right click leaves the selection and the anchor alone.
    if (hit.item != kNoItem && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0) {
        SelectRows(hit.row, hit.row, true, false, false, true);
        m_rows.SetAnchorRow(hit.row);
    }
}

void CReportCtrl::OnLeftButtonDown(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    CReportHitTest hit;
    CReportNotify notify = MouseNotify(*event, hit);
    // A non-zero answer ends the click here, before the focus cell, the selection or an edit can
    // change.
    if (Notify(RVN_LBUTTONDOWN, notify) != 0)
        return;
    // The old focus cell is saved before the lines below change it; the last branch needs it to
    // tell a second click on the same cell from a first one.
    const int oldRow = m_rows.FocusRow();
    const int oldColumn = m_focusColumn;
    // The focus column is a header position, not a column number. It becomes -1 outside the
    // columns and on a column marked RVCF_NOFOCUS.
    m_focusColumn
        = hit.subItem >= 0 && (m_items.GetColumn(hit.subItem).format & RVCF_NOFOCUS) == 0 ? hit.headerPosition : -1;
    if (hit.item == kNoItem) {
        viewport()->update();
        return;
    }
    const int row = hit.row;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const int anchor = m_rows.AnchorRow();
    // Shift alone leaves the anchor where it is, so later Shift clicks start from the same row:
    // with the anchor on 2, clicks on 5 and then 3 ask for rows 2 to 5 and then 2 to 3. The Ctrl
    // branches keep the existing selection and move the anchor to the clicked row.
    if (shift && !ctrl) {
        SelectRows(anchor, row, true, false, false, true);
    } else if (ctrl && !shift) {
        SelectRows(row, row, true, true, true, true);
        m_rows.SetAnchorRow(row);
    } else if (shift && ctrl) {
        SelectRows(anchor, row, true, true, false, true);
        m_rows.SetAnchorRow(row);
    } else {
        SelectRows(row, row, true, false, false, true);
        m_rows.SetAnchorRow(row);
        // Only a plain click on the cell that already had the focus opens the editor. Ordinary
        // rows also need RVS_CELLFOCUS; the template row does not. A focus column of -1 can match
        // too, but BeginEdit refuses it.
        if (oldRow == m_rows.FocusRow() && oldColumn == m_focusColumn
            && (row == kTemplateItem || (m_style & RVS_CELLFOCUS) != 0))
            BeginEdit(row, m_focusColumn, 1);
    }
}

void CReportCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Without the base class call, QAbstractItemView does not emit its clicked signal.
    event->accept();
}

void CReportCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    CReportHitTest hit;
    CReportNotify notify = MouseNotify(*event, hit);
    // Here a non-zero answer lets the signal out, where in the press handlers it stops the work.
    // The template row has a negative row number and is reported with the index of row 0.
    if (Notify(RVN_LBUTTONDBLCLK, notify) != 0 && hit.row >= kTemplateItem && hit.subItem >= 0)
        emit doubleClicked(m_rows.index(std::max(hit.row, 0), hit.subItem));
}

void CReportCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // Hiding comes first, so the same move can take down the old tip and offer one for the next
    // cell.
    if (m_tip->isVisible() && !m_tip->Covers(global))
        m_tip->Hide();
    if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier && (m_style & RVS_CELLTIPS) != 0
        && !IsEditing() && !m_tip->isVisible())
        ShowTip(event->position().toPoint());
}

void CReportCtrl::ShowTip(const QPoint& point)
{
    CReportHitTest hit;
    hit.point = point;
    HitTest(hit);
    if (hit.item == kNoItem || hit.subItem < 0)
        return;
    const CReportItem cell = ReadRowItem(hit.item, hit.subItem);
    if ((cell.mask & RVIM_TEXT) == 0 || cell.text.isEmpty())
        return;
    // The tip window works in screen coordinates, while the hit rectangle is in the viewport's.
    const QRect global(viewport()->mapToGlobal(hit.rect.topLeft()), hit.rect.size());
    m_tip->Show(global, cell.text, (cell.state & RVIS_BOLD) != 0 ? m_fontBold : m_font);
}

bool CReportCtrl::viewportEvent(QEvent* event)
{
    // Once the pointer has left the viewport, no more moves arrive there to hide the tip.
    if (event->type() == QEvent::Leave)
        m_tip->Hide();
    // Swallowed so that the base class adds neither its own tool tips nor hover handling to the
    // control's tips.
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::HoverMove)
        return true;
    return QAbstractItemView::viewportEvent(event);
}

void CReportCtrl::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120 units. With 3 lines per notch, a delta of -240 gives -6, so six
    // line-down steps; in page mode it gives two pages down.
    const int delta = event->angleDelta().y();
    int steps = 0;
    int code = ReportLineUp;
    if (m_wheelLines == -1) {
        steps = delta / 120;
        code = steps > 0 ? ReportPageUp : ReportPageDown;
    } else {
        steps = delta * m_wheelLines / 120;
        code = steps > 0 ? ReportLineUp : ReportLineDown;
    }
    // Posted, as each step is handled later from the event queue.
    for (int step = 0; step < std::abs(steps); ++step)
        QMetaObject::invokeMethod(
            this, [this, code] { Scroll(1, code); }, Qt::QueuedConnection);
    event->accept();
}

void CReportCtrl::focusInEvent(QFocusEvent* event)
{
    // Calls QWidget directly, passing over QAbstractItemView, which would otherwise pick a current
    // index of its own.
    QWidget::focusInEvent(event);
    m_focus = true;
    viewport()->update();
}

void CReportCtrl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    QWidget* next = QApplication::focusWidget();
    // Focus moving into the editor or one of its children does not count as losing it. EndEdit
    // settles m_focus when the editor closes.
    if (m_editor == nullptr || next == nullptr || (next != m_editor && !m_editor->isAncestorOf(next)))
        m_focus = false;
    m_tip->Hide();
    viewport()->update();
}

// Works in two steps: OnKeyDown handles navigation and sets m_typeToEdit only for a key it has no
// use for, then the typed text may open the editor. OnKeyDown has ignored such a key, so it is
// accepted again once an edit starts.
void CReportCtrl::keyPressEvent(QKeyEvent* event)
{
    m_tip->Hide();
    OnKeyDown(event);
    const QString text = event->text();
    if (m_typeToEdit && !text.isEmpty() && TypeToEdit(text))
        event->accept();
}

bool CReportCtrl::TypeToEdit(const QString& text)
{
    m_typeToEdit = false;
    // Typing needs a focus cell, and on ordinary rows RVS_CELLFOCUS as well. The template row
    // takes typing without that style.
    if (m_focusColumn < 0 || (m_rows.FocusRow() != kTemplateItem && (m_style & RVS_CELLFOCUS) == 0))
        return false;
    return BeginEdit(m_rows.FocusRow(), m_focusColumn, text.front().unicode());
}

void CReportCtrl::OnKeyDown(QKeyEvent* event)
{
    // The rows in view before any scrolling; the page keys compare the focus row with these.
    const int first = FirstRow();
    const int last = GetRowsInView(true, first, false).last;
    // Reset before the owner is asked, so a key the owner takes cannot start an edit afterwards.
    m_typeToEdit = false;
    const int f = m_rows.FocusRow();
    CReportNotify notify;
    // For keys, keyFlags holds the Qt key code and hitFlags the modifiers, not the mouse bits from
    // KeyFlags.
    notify.keyFlags = quint32(event->key());
    notify.hitFlags = quint32(event->modifiers());
    notify.item = m_rows.ItemFromRow(f);
    notify.subItem = GetColumnFromIndex(m_focusColumn);
    if (notify.item >= 0 && !m_items.IsVirtual())
        notify.data = GetItemData(notify.item);
    if (Notify(RVN_KEYDOWN, notify) != 0) {
        event->ignore();
        return;
    }
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const int n = GetItemCount();
    const int a = m_rows.AnchorRow();
    // Ctrl moves the focus, Shift extends from the anchor, neither selects the target alone.
    const auto moveTo = [&](int target) {
        if (ctrl) {
            SelectRows(target, target, false, true, false, true);
            m_rows.SetAnchorRow(target);
        } else if (shift) {
            SelectRows(target, a, true, false, false, true);
        } else {
            m_rows.SetAnchorRow(target);
            SelectRows(target, target, true, false, false, true);
        }
    };
    const QList<int> order = HeaderOrder();
    const auto focusable
        = [&](int position) { return (m_items.GetColumn(order.at(position)).format & RVCF_NOFOCUS) == 0; };
    switch (event->key()) {
    case Qt::Key_Escape:
        // Left unaccepted so that a parent, such as a dialog, can still act on Escape.
        event->ignore();
        return;
    case Qt::Key_Space:
        SelectRows(f, f, true, true, ctrl, true);
        break;
    case Qt::Key_PageUp:
        // The first press goes to the top row in view, and only a press made there scrolls. With
        // rows 10 to 19 in view and the focus on 14, Page Up goes to 10 and the next press turns
        // the page. FirstRow is read again because scrolling changes it.
        if (f == first)
            Scroll(1, ReportPageUp);
        moveTo(std::min(FirstRow(), GetRowsInView(true, FirstRow(), false).last));
        break;
    case Qt::Key_PageDown:
        if (f == last)
            Scroll(1, ReportPageDown);
        moveTo(GetRowsInView(true, FirstRow(), false).last);
        break;
    case Qt::Key_End:
        if (f < n && n > 0) {
            Scroll(1, ReportBottom);
            // Without Shift the anchor moves first, so the range below shrinks to the last row
            // alone. With Shift the range runs from the old anchor to the end.
            if (!shift)
                m_rows.SetAnchorRow(n - 1);
            if (ctrl)
                SelectRows(n - 1, n - 1, false, true, false, true);
            else
                SelectRows(n - 1, m_rows.AnchorRow(), true, false, false, true);
        }
        break;
    case Qt::Key_Home:
        if (f > 0) {
            Scroll(1, ReportTop);
            if (!shift)
                m_rows.SetAnchorRow(0);
            if (ctrl)
                SelectRows(0, 0, false, true, false, true);
            else
                SelectRows(0, m_rows.AnchorRow(), true, false, false, true);
        }
        break;
    case Qt::Key_Left: {
        int position = m_focusColumn - 1;
        // Skips columns that cannot take the focus; running out on the left gives -1, no focus
        // cell.
        while (position >= 0 && !focusable(position))
            --position;
        m_focusColumn = std::max(position, -1);
        EnsureColumnVisible(m_focusColumn);
        RedrawRows(f);
        break;
    }
    case Qt::Key_Right: {
        const int lastPosition = int(order.size()) - 1;
        if (m_focusColumn < lastPosition) {
            int position = m_focusColumn + 1;
            while (position <= lastPosition && !focusable(position))
                ++position;
            // Unlike Left, the focus stays where it is if no column further right can take it.
            if (position <= lastPosition)
                m_focusColumn = position;
        } else {
            m_focusColumn = lastPosition;
        }
        EnsureColumnVisible(m_focusColumn);
        RedrawRows(f);
        break;
    }
    case Qt::Key_Up:
        // From row 0, Up goes to row -1, the template row, but only when the style shows it.
        if (f > 0 || (f == 0 && (m_style & RVS_TEMPLATEROW) != 0)) {
            moveTo(f - 1);
            EnsureVisible(m_rows.ItemFromRow(f - 1), true);
        }
        break;
    case Qt::Key_Down:
        if (f < n - 1) {
            moveTo(f + 1);
            EnsureVisible(m_rows.ItemFromRow(f + 1), true);
        }
        break;
    default:
        // Keys with Ctrl are commands and must not start an edit.
        m_typeToEdit = !ctrl;
        event->ignore();
        return;
    }
    event->accept();
}

// The header's notifications.

void CReportCtrl::OnSectionClicked(int section)
{
    // The edit is saved before sorting can move its row.
    EndEdit(true);
    CReportHeaderNotify click;
    click.column = section;
    if (Notify(RVN_COLUMNCLICK, click) != 0 || (m_style & (RVS_OWNERDATA | RVS_NOSORT)) != 0)
        return;
    bool markedAscending = false;
    const bool marked = m_header->GetSortColumn(&markedAscending) == section;
    // A click on the column already sorted ascending turns it to descending; in the other cases
    // the sort is ascending.
    SortItems(section, !marked || !markedAscending);
}

void CReportCtrl::OnSectionHandleDoubleClicked(int section)
{
    EndEdit(true);
    CReportHeaderNotify divider;
    divider.column = section;
    // An empty list stops here, since widest would stay 0 and the column would shrink to nothing.
    if (Notify(RVN_DIVIDERDBLCLICK, divider) != 0 || m_items.IsVirtual()
        || (m_items.GetColumn(section).format & RVCF_FIXEDWIDTH) != 0 || GetItemCount() == 0)
        return;
    int widest = 0;
    for (int item = 0; item < GetItemCount(); ++item) {
        QRect extent;
        GetSubItemExtent(item, section, extent);
        widest = std::max(widest, extent.width());
    }
    m_header->resizeSection(section, widest);
}

void CReportCtrl::OnHeaderBeginDrag(int, bool*)
{
    // Closes the editor before the columns can move under it.
    EndEdit(true);
}

void CReportCtrl::OnHeaderEndDrag(int section, bool* refuse)
{
    const int result = m_header->GetDragResult();
    // A drop outside the header or on another target is not a reorder: the move is refused, and
    // the column is hidden if the style asks for it.
    if (result == ui::CFlatHeaderCtrl::DropAway || result == ui::CFlatHeaderCtrl::DropOnTarget) {
        if ((m_style & RVS_DRAGOUTHIDES) != 0)
            HideColumn(section);
        *refuse = true;
        return;
    }
    // An accepted move makes the kept list of header positions out of date.
    m_headerOrderDirty = true;
    viewport()->update();
}

} // namespace tw::reports
