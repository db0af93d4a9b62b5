#pragma once
// CColorListCtrl: the console's list of rows and columns, a view over a
// table model. The model gives the texts and, in RawValueRole
// (console/ui/core/ItemRoles.h), the values that sorting compares; the
// view sorts through a proxy of its own, so the model keeps its order.
// A click on a column header sorts by that column (again: the other way).
//
// Rows in the operations below are the rows as shown, in the sorted order.
// The model must outlive the view or be set anew. UI thread only.

#include <QTreeView>

class QSortFilterProxyModel;

namespace tw::ui {

class CColorListCtrl final : public QTreeView {
    Q_OBJECT

public:
    explicit CColorListCtrl(QWidget* parent = nullptr);

    void SetSourceModel(QAbstractItemModel* model);

    // Selection of whole rows (on) or of single cells (off).
    void SetFullRowSelect(bool fullRow);
    // Every column as wide as its widest text, heading included.
    void AutoSizeColumns();
    void SortByColumn(int column, bool ascending);

    // The first selected row, or -1.
    int GetFirstSelected() const;
    void SelectItem(int row, bool select);
    // The column's texts of the selected rows, top to bottom.
    QStringList GetSelectedTexts(int column) const;
    // Selects exactly the rows whose text in the column is one of the titles.
    void SelectByColumnText(const QStringList& titles, int column);
    // The source model's row shown at a row of the list, or -1.
    int SourceRow(int row) const;

private:
    QSortFilterProxyModel* m_sorted;
};

} // namespace tw::ui
