#pragma once
// CColorListCtrl: the console's list of rows and columns, a view over a
// table model. The model gives the texts, the check states of column 0
// (Qt::CheckStateRole) and, in RawValueRole (console/ui/core/ItemRoles.h),
// the values that sorting compares; the view sorts through a proxy of its
// own (ListSortProxy), so the model keeps its order and the rows stay
// sorted as it changes. Until the first sort the rows show in the model's
// order. A click on a column header sorts by that column, ascending, or
// descending when the rows already stand ascending by it.
//
// Rows in the operations below are the rows as shown. Operations that
// change rows (checks, swaps) write through the model's setData. The model
// must outlive the view or be set anew. UI thread only.

#include <QTreeView>

namespace tw::ui {

class ListSortProxy;

class CColorListCtrl final : public QTreeView {
    Q_OBJECT

public:
    explicit CColorListCtrl(QWidget* parent = nullptr);

    void SetSourceModel(QAbstractItemModel* model);

    // Selection of whole rows (on) or of single cells (off).
    void SetFullRowSelect(bool fullRow);
    // Every column as wide as its widest text, heading included.
    void AutoSizeColumns();
    // The same, each column at most percent of the list's width.
    void SetColumnWidthPercent(int percent);

    // Sorts by the column: ascending with noToggle, else ascending unless
    // the rows already stand ascending by the column, then descending. With
    // check boxes, sorting by column 0 puts the checked rows first.
    void SortByColumn(int column, bool noToggle);
    void SortByFirstColumn() { SortByColumn(0, true); }
    // What a click on a column heading does.
    void OnColumnClick(int column) { SortByColumn(column, false); }

    // Check boxes: the sort counts the check state of column 0.
    void EnableCheckBoxes();
    bool HasCheckBoxes() const { return m_checkBoxes; }
    void SetCheck(int row, bool checked);
    bool GetCheck(int row) const;
    void CheckAll(bool checked = true);
    void UncheckAll() { CheckAll(false); }

    // Exchanges the texts, raw values, images and check states of every
    // column of the two rows, and their selection; other roles of the
    // model stay with their rows. Refused (false) on a sorted list, whose
    // order its keys decide, and for rows out of range.
    bool SwapItems(int rowA, int rowB);

    // The first selected row, or -1.
    int GetFirstSelected() const;
    void SelectItem(int row, bool select);
    // The column's texts of the selected rows, top to bottom.
    QStringList GetSelectedTexts(int column) const;
    // Selects exactly the rows whose text in the column is one of the titles.
    void SelectByColumnText(const QStringList& titles, int column);
    void SelectItemsByTexts(const QStringList& titles, int column) { SelectByColumnText(titles, column); }
    // The source model's row shown at a row of the list, or -1.
    int SourceRow(int row) const;

private:
    int ContentWidth(int column) const;

    ListSortProxy* m_sorted;
    bool m_checkBoxes = false;
};

// Whether a view has at least one, or exactly one, selected row.
bool ListHasSelection(const QAbstractItemView& list);
bool ListHasSingleSelection(const QAbstractItemView& list);

} // namespace tw::ui
