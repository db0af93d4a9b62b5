#pragma once
// CListViewHelper: the console's standard behaviour for a list control in
// report view (a QTableWidget: one row per item, column 0 holding the item's
// data (Qt::UserRole, a 32-bit value), its image and its check box).
//
// Columns are set from a table and sized to their contents; grid lines,
// full-row selection and check boxes; selection and check-state helpers;
// row texts; and a sort by any column that understands dates, flips between
// the two directions on repeated header clicks and carries every item's
// data, selection, image and check state along with its texts.
//
// The helper keeps no state between calls: any number of helpers may work
// on one list, which stays the caller's. UI thread only.

#include "console/ui/ListColumn.h"

#include <QStringList>
#include <QtGlobal>

#include <span>

class QTableWidget;

namespace tw::ui {

class CListViewHelper {
public:
    // Added to a column's measured width.
    static constexpr int kColumnMargin = 16;

    explicit CListViewHelper(QTableWidget* list);

    // Replaces every column by the given ones; widths are not set here.
    void SetColumns(std::span<const ListColumn> columns);
    void SetSingleColumn(const QString& title, Qt::Alignment format);
    // Fits the column to its header and texts (column 0 also to the check
    // box and the image); false, changing nothing, when there is no such column.
    bool AutoSizeColumn(int column);
    void AutoSizeAllColumns();
    // Width + kColumnMargin pixels.
    void SetColumnWidth(int column, int width);
    int GetColumnCount() const;

    // Sets or clears the three style bits; the list changes only when the
    // grid-lines or the full-row bit changes (the check-box bit alone is
    // not applied).
    void SetStyle(bool gridLines, bool fullRowSelect, bool checkBoxes);
    bool HasCheckBoxes() const;
    // The selection stays as visible when the list loses the focus.
    void SetShowSelectionAlways();
    // Rows and column headers only, as a report list shows them.
    void SetReportView();

    // The column's text of every item in item order; returns the count.
    int GetColumnTexts(int column, QStringList& texts) const;
    // The same for the items whose data equals `data` only.
    int GetColumnTextsWithData(int column, quint32 data, QStringList& texts) const;
    // The column's texts sorted case-sensitively, adjacent duplicates removed.
    int GetColumnTextsUnique(int column, QStringList& texts) const;
    void GetRowTexts(int item, QStringList& texts) const;
    // Whether some item equals the texts in every column (case-sensitive).
    bool ContainsRow(const QStringList& texts) const;
    // A new item at the end, text j in column j.
    void AppendRow(const QStringList& texts);
    // Text i as a new item at position i, column 0 only.
    void InsertTexts(const QStringList& texts);

    bool IsChecked(int item) const;
    void SetChecked(int item, bool checked);
    void SetAllChecked(bool checked);
    int CountChecked() const;
    void ToggleCheck(int item);
    bool IsSelected(int item) const;
    void SelectAll();
    void DeselectAll();

    // Sorts by the column: by date, latest first, when the column's texts of
    // the first two items both read as dates; else by UTF-16 code units
    // ("10" before "9"); ties by the other columns, then by the former
    // position as text. With check boxes a sort by column 0 puts checked
    // items first. Unless `ascendingOnly`, a list already in that order is
    // reversed. Fewer than 2 items: nothing happens.
    void Sort(int column, bool ascendingOnly);
    void SortByFirstColumn() { Sort(0, true); }
    // The header click: Sort(column, false).
    void OnColumnClick(int column) { Sort(column, false); }

private:
    QTableWidget* m_list;
};

// Deletes every selected item, then sorts by the first column and sizes the columns.
void DeleteSelectedRows(QTableWidget& list);
// Appends each selected row of the source that the destination lacks, then
// sorts the destination by its first column and sizes its columns.
void CopySelectedRows(QTableWidget& source, QTableWidget& destination);

} // namespace tw::ui
