#pragma once
// The selection engine of a report list control. The RVIS_SELECTED bit of
// each item is the truth and the model's selection list follows it; the
// focus row carries RVIS_FOCUSED. With notify the owner hears of every
// change of one item before (RVN_ITEMSTATECHANGING, a non-zero answer
// refuses it) and after (RVN_ITEMSTATECHANGED). UI thread only.

#include <functional>

namespace tw::reports {

class CReportItemModel;
class ReportRowOrder;

struct SelectRowsRequest {
    int first = 0;
    int last = 0;
    bool select = true;
    bool keep = false; // other selected rows stay selected
    bool toggle = false;
    bool notify = false;
    bool singleSelect = false; // RVS_SINGLESELECT: first only, keep off
};

// repaint gets each row to paint again, -2 for the whole report area.
void SelectRows(CReportItemModel& items, ReportRowOrder& rows, SelectRowsRequest request,
    const std::function<void(int row)>& repaint);

// Every selected item loses the bit; no notifications.
void ClearSelection(CReportItemModel& items, ReportRowOrder& rows, const std::function<void(int row)>& repaint);

// The next selected item above the given one (-2 starts at the template), or -2.
int GetNextSelectedItem(const CReportItemModel& items, int item);

} // namespace tw::reports
