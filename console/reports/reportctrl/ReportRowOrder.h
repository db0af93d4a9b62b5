#pragma once
// ReportRowOrder: the rows of a report list control over its items, a
// proxy over CReportItemModel. Row r shows item ItemFromRow(r); a new item
// shows at the row equal to its index, and sorting, SetRowOrder and the
// row moves change the order. It also keeps the focus row (-1 the template
// row, -2 none) and the anchor of range selections, which follow the rows
// as items come and go. In virtual mode rows and items are the same and
// the order cannot change. UI thread only.

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>

#include <functional>

namespace tw::reports {

class CReportItemModel;

class ReportRowOrder final : public QAbstractProxyModel {
    Q_OBJECT

public:
    // Compares two items by a column: negative, zero or positive.
    using Compare = std::function<int(int column, int itemA, int itemB)>;

    explicit ReportRowOrder(CReportItemModel& items, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // -1 and -2 map to themselves, as every row in virtual mode.
    int ItemFromRow(int row) const;
    // -2 when the item has no row.
    int RowFromItem(int item) const;
    QList<int> GetRowOrder() const;
    // False in virtual mode or when the size differs; the focus stays on its item.
    bool SetRowOrder(const QList<int>& items);
    bool MoveRowUp(int row);
    bool MoveRowDown(int row);

    // The quicksort of the control over rows first .. last: equal items
    // end in the order the partitioning leaves them.
    bool QuickSort(int column, int first, int last, bool ascending, const Compare& compare);
    // Every pair of rows compared column by column in the given order
    // (the header's), exchanged when out of order.
    bool SortAllColumns(const QList<int>& columns, bool ascending, const Compare& compare);

    int FocusRow() const { return m_focusRow; }
    void SetFocusRow(int row) { m_focusRow = row; }
    int AnchorRow() const { return m_anchorRow; }
    void SetAnchorRow(int row) { m_anchorRow = row; }

private:
    void Attach();
    void Rebuild();
    void BeginOrderChange();
    void EndOrderChange(const QList<int>& oldRows);
    void QuickSortRows(int column, int lo, int hi, bool ascending, const Compare& compare);

    CReportItemModel& m_items;
    QList<int> m_rows; // row -> item, unused in virtual mode
    mutable QHash<int, int> m_itemRows; // item -> row, rebuilt when stale
    mutable bool m_rowsChanged = true;
    int m_focusRow = -1;
    int m_anchorRow = 0;
    static constexpr int kRemovingReset = -3;
    int m_removing = -1; // the first row being removed, or kRemovingReset
    QModelIndexList m_persistent;
};

} // namespace tw::reports
