/*
 * Moves the focus and changes the selection over a range of rows, keeping item states and the
 * model's selection list in step. SelectRows first hands the focus bit from the old row to the new
 * one, then selects or toggles the range, and finally deselects items outside it unless they are
 * to be kept. With notifications on, the owner is asked before a selection change and told after
 * it, and may alter the selection while answering, so states and list are read from the model
 * again for each item.
 */
#include "console/reports/reportctrl/ReportSelection.h"

#include "console/reports/reportctrl/CReportItemModel.h"
#include "console/reports/reportctrl/ReportRowOrder.h"

#include <algorithm>

namespace tw::reports {

namespace report_selection {

// Asks the owner; true when it refuses.
bool Refused(CReportItemModel& items, int item, quint32 state)
{
    // Send gives 0 when there is no owner or the mask bit is off, so an unsent question counts as
    // consent.
    CReportNotify changing;
    changing.item = item;
    changing.subItem = -1;
    changing.state = state;
    return items.Notifier().Send(RVN_ITEMSTATECHANGING, changing) != 0;
}

void Changed(CReportItemModel& items, int item, quint32 state)
{
    CReportNotify changed;
    changed.item = item;
    changed.subItem = -1;
    changed.state = state;
    items.Notifier().Send(RVN_ITEMSTATECHANGED, changed);
}

} // namespace report_selection

void SelectRows(CReportItemModel& items, ReportRowOrder& rows, SelectRowsRequest request,
    const std::function<void(int row)>& repaint)
{
    using report_selection::Changed;
    using report_selection::Refused;
    if (request.singleSelect) {
        request.last = request.first;
        request.keep = false;
    }
    const int focus = rows.FocusRow();
    // -2 means no row had the focus; the template row at -1 can hold it and is cleared like the
    // others.
    if (focus >= kTemplateItem && focus != request.first) {
        const int item = rows.ItemFromRow(focus);
        if (item >= kTemplateItem && item < items.GetItemCount())
            items.StoreItemState(item, items.GetItemState(item) & ~quint32(RVIS_FOCUSED));
        repaint(focus);
    }
    rows.SetFocusRow(request.first);
    const int focusItem = rows.ItemFromRow(request.first);
    if (focusItem >= kTemplateItem && focusItem < items.GetItemCount())
        items.StoreItemState(focusItem, items.GetItemState(focusItem) | RVIS_FOCUSED);
    const int lo = std::min(request.first, request.last);
    const int hi = std::max(request.first, request.last);
    // Without select the call moves the focus and leaves the selection alone, whatever keep says.
    if (!request.select) {
        repaint(request.first);
        return;
    }
    for (int row = lo; row <= hi; ++row) {
        const int item = rows.ItemFromRow(row);
        if (item < kTemplateItem || item >= items.GetItemCount())
            continue;
        const quint32 old = items.GetItemState(item);
        // Toggling flips the bit, while plain selection of an already selected item changes
        // nothing and is skipped without a notification.
        const quint32 state = request.toggle ? old ^ RVIS_SELECTED : old | RVIS_SELECTED;
        if (state == old)
            continue;
        if (request.notify && Refused(items, item, state))
            continue;
        // The owner may change the selection on each notification: the
        // model's list is changed in place, as it stands after the last one.
        if ((state & RVIS_SELECTED) != 0)
            items.AddToSelectionList(item);
        else
            items.RemoveFromSelectionList(item);
        items.StoreItemState(item, state);
        if (request.notify)
            Changed(items, item, state);
    }
    repaint(kNoItem);
    if (request.keep)
        return;
    // As above, the owner may change the selection on each notification:
    // the items are taken off the model's list in place, and one the owner
    // has taken off meanwhile is passed over.
    const QList<int> selection = items.SelectionList();
    for (const int item : selection) {
        if (!items.IsInSelectionList(item))
            continue;
        const int row = rows.RowFromItem(item);
        const quint32 old = items.GetItemState(item);
        // Rows in the range were settled by the loop above, so a refused or toggled item there is
        // not touched again.
        if ((row >= lo && row <= hi) || (old & RVIS_SELECTED) == 0)
            continue;
        const quint32 state = old & ~quint32(RVIS_SELECTED);
        if (request.notify && Refused(items, item, state))
            continue;
        items.RemoveFromSelectionList(item);
        items.StoreItemState(item, state);
        if (request.notify)
            Changed(items, item, state);
        repaint(row);
    }
}

void ClearSelection(CReportItemModel& items, ReportRowOrder& rows, const std::function<void(int row)>& repaint)
{
    for (const int item : items.SelectionList()) {
        items.StoreItemState(item, items.GetItemState(item) & ~quint32(RVIS_SELECTED));
        repaint(rows.RowFromItem(item));
    }
    // Emptied after the loop, which needs the list to find the items to clear.
    items.SetSelectionList({});
}

int GetNextSelectedItem(const CReportItemModel& items, int item)
{
    const int count = items.GetItemCount();
    // With items 1 and 2 selected, -2 starts the search at the template and finds 1, then 1 leads
    // to 2, and 2 leads to -2.
    for (int next = item == kNoItem ? kTemplateItem : item + 1; next < count; ++next) {
        if (next >= kTemplateItem && (items.GetItemState(next) & RVIS_SELECTED) != 0)
            return next;
    }
    return kNoItem;
}

} // namespace tw::reports
