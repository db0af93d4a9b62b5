// CReportCtrl: selection, focus, sorting, searching and the layout string.
#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include "console/base/SettingsStore.h"
#include "console/reports/reportctrl/ReportLayoutString.h"
#include "console/reports/reportctrl/ReportSelection.h"
#include "console/reports/reportctrl/ReportWildcard.h"
#include "console/ui/CFlatHeaderCtrl.h"

#include <QScrollBar>

namespace tw::reports {

// Hands the range to the free function of the same name; the reports:: prefix is needed because an
// unqualified call would find this member again. Single selection is not the caller's choice: it
// is read from the control's style at each call.
void CReportCtrl::SelectRows(int first, int last, bool select, bool keep, bool toggle, bool notify)
{
    reports::SelectRows(m_items, m_rows,
        SelectRowsRequest { first, last, select, keep, toggle, notify, (m_style & RVS_SINGLESELECT) != 0 },
        [this](int row) { RepaintRow(row); });
    viewport()->update();
}

// Callers name items while the selection works on rows, and the two differ once the rows are
// sorted. An item that has no row is passed over silently.
void CReportCtrl::SelectItem(int item, bool keep)
{
    const int row = m_rows.RowFromItem(item);
    if (row == kNoItem)
        return;
    SelectRows(row, row, true, keep, false, false);
}

void CReportCtrl::SelectItems(const QList<int>& items, bool keep)
{
    // Only the first item may replace the old selection; the later ones must be added, or each
    // would drop the one before. For items 4 and 2 with keep false, item 4 is selected with keep
    // false and item 2 with keep true.
    for (qsizetype at = 0; at < items.size(); ++at)
        SelectItem(items.at(at), keep || at > 0);
}

void CReportCtrl::ClearSelection()
{
    reports::ClearSelection(m_items, m_rows, [this](int row) { RepaintRow(row); });
}

void CReportCtrl::InvertSelection()
{
    const int focus = m_rows.FocusRow();
    const int count = m_rows.rowCount();
    // Without this check an empty control would pass the range 0 to -1.
    if (count > 0)
        SelectRows(0, count - 1, true, true, true, false);
    if (focus >= kTemplateItem && focus < count)
        SelectRows(focus, focus, false, true, false, false);
}

void CReportCtrl::SelectAll()
{
    // The toggle in InvertSelection needs a cleared selection to start from: a row still selected
    // here would be switched off by it.
    ClearSelection();
    InvertSelection();
}

// The selection is cleared at most once, before the loop, and each match is then added with keep
// set. With keep false and no match the selection therefore ends up empty.
void CReportCtrl::SelectItemsByText(int column, const QString& pattern, bool keep)
{
    if (!keep)
        ClearSelection();
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        if (MatchReportWildcard(GetItemText(m_rows.ItemFromRow(row), column), pattern))
            SelectRows(row, row, true, true, false, false);
    }
}

// The first argument is not read, as the data belongs to the item and not to a column. The limit
// is inclusive: with limit 5, items whose data is 3 or 5 are selected and one with 6 is not.
void CReportCtrl::SelectItemsByData(int, qint32 limit, bool keep)
{
    if (!keep)
        ClearSelection();
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        if (GetItemData(m_rows.ItemFromRow(row)) <= limit)
            SelectRows(row, row, true, true, false, false);
    }
}

int CReportCtrl::GetNextSelectedItem(int item) const
{
    return reports::GetNextSelectedItem(m_items, item);
}

// Changes just the bits named in mask. With an old state of binary 0110, mask 0011 and state 0001,
// the kept part is 0100 and the result 0101.
void CReportCtrl::SetRowState(int row, quint32 state, quint32 mask)
{
    const int item = m_rows.ItemFromRow(row);
    // The bounds are tested on the item because the state is stored by item; the template item is
    // let through.
    if (item < kTemplateItem || item >= GetItemCount())
        return;
    m_items.StoreItemState(item, (m_items.GetItemState(item) & ~mask) | (state & mask));
    RedrawRows(row);
}

quint32 CReportCtrl::GetRowState(int row) const
{
    return m_items.GetItemState(m_rows.ItemFromRow(row));
}

// The second value is a position in the header order, not a column index, and is -1 when the focus
// was set to a row without a cell.
void CReportCtrl::GetFocusedCell(int& row, int& position) const
{
    row = m_rows.FocusRow();
    position = m_focusColumn;
}

// Moves the focus mark from one item to another. Every refusal comes before the first change, so a
// false result leaves the old focus as it was. A position of -1 gives the focus to the row alone.
bool CReportCtrl::SetFocusedCell(int row, int position)
{
    const QList<int> order = HeaderOrder();
    if (position >= order.size() || position < -1 || row < kTemplateItem || row >= GetItemCount())
        return false;
    // The position has to be turned into a column through the header order before the column's
    // format can be read.
    if (position >= 0 && (m_items.GetColumn(order.at(position)).format & RVCF_NOFOCUS) != 0)
        return false;
    const int old = m_rows.FocusRow();
    // The old item loses its mark before the new one gets it, so that two items never carry
    // RVIS_FOCUSED through this method. Setting the same row again also works: the mark is cleared
    // and then set.
    if (old >= kTemplateItem) {
        const int item = m_rows.ItemFromRow(old);
        m_items.StoreItemState(item, m_items.GetItemState(item) & ~quint32(RVIS_FOCUSED));
        RedrawRows(old);
    }
    m_rows.SetFocusRow(row);
    m_focusColumn = position;
    const int item = m_rows.ItemFromRow(row);
    m_items.StoreItemState(item, m_items.GetItemState(item) | RVIS_FOCUSED);
    RedrawRows(row);
    return true;
}

// The order used by both sorts. A compare function, if set, decides alone; otherwise texts are
// compared when at least one cell has one, and image indexes when neither has.
int CReportCtrl::CompareSubItems(int column, int itemA, int itemB) const
{
    if (m_compare != nullptr)
        return m_compare(column, itemA, itemB);
    const CReportCell a = m_items.GetItemEntry(itemA, column, RVIM_TEXT).Cell(column);
    const CReportCell b = m_items.GetItemEntry(itemB, column, RVIM_TEXT).Cell(column);
    if (a.hasText || b.hasText) {
        // A cell without text reads as an empty text and comes before a cell
        // whose text is empty: were the two equal, the cells without text
        // would be equal to one another through it, whatever their images.
        const int byText = QString::compare(a.text, b.text, Qt::CaseSensitive);
        if (byText != 0 || a.hasText == b.hasText)
            return byText;
        return a.hasText ? 1 : -1;
    }
    return a.image < b.image ? -1 : (a.image > b.image ? 1 : 0);
}

// Compares two filled items by their masks. Unlike in CompareSubItems, a missing text and an empty
// text are equal here.
int CReportCtrl::CompareItems(const CReportItem& a, const CReportItem& b) const
{
    const bool aText = (a.mask & RVIM_TEXT) != 0;
    const bool bText = (b.mask & RVIM_TEXT) != 0;
    if (aText || bText)
        return QString::compare(aText ? a.text : QString(), bText ? b.text : QString(), Qt::CaseSensitive);
    return a.image < b.image ? -1 : (a.image > b.image ? 1 : 0);
}

void CReportCtrl::QuickSort(int column, int first, int last, bool ascending)
{
    m_rows.QuickSort(column, first, last, ascending,
        [this](int sortColumn, int a, int b) { return CompareSubItems(sortColumn, a, b); });
}

// Expects the item that had the focus before the sort, because the focus is kept as a row and that
// row may now show another item. The focus follows the item to its new row and the view is
// scrolled for it; a negative item leaves both alone.
void CReportCtrl::AfterSort(int focusItem)
{
    if (focusItem >= 0) {
        const int row = m_rows.RowFromItem(focusItem);
        m_rows.SetFocusRow(row);
        SetFirstRow(VerticalScrollStep(RowGeometry(), ReportThumbPosition, FirstRow(), row));
    }
    viewport()->update();
}

bool CReportCtrl::SortItems(int column, bool ascending)
{
    if (m_items.IsVirtual())
        return false;
    // The header is marked before the check for rows, so an empty control still remembers the
    // column for a later Resort. A hidden column is stored as -1.
    m_header->SetSortColumn(IsColumnVisible(column) ? column : -1, ascending);
    const int count = m_rows.rowCount();
    if (count == 0)
        return false;
    // Must be read before the sort, while the focus row still leads to the focused item.
    const int focusItem = m_rows.ItemFromRow(m_rows.FocusRow());
    QuickSort(column, 0, count - 1, ascending);
    AfterSort(focusItem);
    return true;
}

// The header is the place where the sort column and direction are kept; with no sort column there,
// nothing is sorted.
bool CReportCtrl::Resort()
{
    bool ascending = true;
    const int column = m_header->GetSortColumn(&ascending);
    return column >= 0 && SortItems(column, ascending);
}

bool CReportCtrl::SortAllColumns(bool ascending)
{
    if (m_items.IsVirtual())
        return false;
    const int focusItem = m_rows.ItemFromRow(m_rows.FocusRow());
    // Only the columns in the header order take part, in that order, and the header's sort mark is
    // not changed.
    m_rows.SortAllColumns(
        HeaderOrder(), ascending, [this](int column, int a, int b) { return CompareSubItems(column, a, b); });
    AfterSort(focusItem);
    return true;
}

int CReportCtrl::FindItem(const CReportFindInfo& find, int column, int start) const
{
    if (m_items.IsVirtual())
        return kNoItem;
    // The search fetches each cell it looks at through this function, so the item and column are
    // filled in anew for every call.
    return FindReportItem(find, start, GetItemCount(), [this, column](int item, CReportItem& cell) {
        cell.item = item;
        cell.subItem = column;
        cell.textSize = CReportItemModel::kTextLimit + 1;
        return m_items.GetItem(cell);
    });
}

bool CReportCtrl::WriteLayout(SettingsStore& store, const QString& section, const QString& entry)
{
    ReportLayout layout;
    // Widths are written for all columns in column order, hidden ones included, while the shown
    // list holds the header order.
    for (int column = 0; column < m_items.GetColumnCount(); ++column)
        layout.widths.append(m_items.GetColumn(column).width);
    layout.shown = HeaderOrder();
    store.SetString(section + u'\\' + entry, FormatReportLayout(layout));
    return true;
}

bool CReportCtrl::ReadLayout(const SettingsStore& store, const QString& section, const QString& entry)
{
    const std::optional<ReportLayout> layout
        = ParseReportLayout(store.GetString(section + u'\\' + entry, QString()), m_items.GetColumnCount());
    // Leaves before anything is changed, so a layout that cannot be parsed keeps the present
    // columns and widths.
    if (!layout.has_value())
        return false;
    for (int column = 0; column < layout->widths.size(); ++column)
        m_items.StoreColumnWidth(column, layout->widths.at(column));
    int position = 0;
    for (const int column : layout->shown) {
        // The position moves on only when the column was shown, so a refused one leaves no gap.
        // For 2, 0, 1 with column 0 refused, column 2 goes to position 0 and column 1 to position
        // 1.
        if (ShowColumn(column, position) >= 0)
            ++position;
    }
    SyncHeaderOrder();
    return true;
}

} // namespace tw::reports
