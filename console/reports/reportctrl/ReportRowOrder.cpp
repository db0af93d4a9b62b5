/*
 * Keeps a row-to-item list over the item model and shows it to Qt views as a flat proxy. The
 * source model's signals drive it: the handlers set in Attach update the list and the focus row
 * before they pass the matching end signal on. Reordering methods save the old list and put their
 * change between BeginOrderChange and EndOrderChange, which carry persistent indexes along with
 * their items. The reverse table is built in RowFromItem on demand, so code that changes the list
 * must either patch the table or mark it stale.
 */
#include "console/reports/reportctrl/ReportRowOrder.h"

#include "console/reports/reportctrl/CReportItemModel.h"

#include <utility>

namespace tw::reports {

// Rebuild takes in the items the model already holds, since no insertion signal will come for
// them. The model is kept by reference and must outlive this object.
ReportRowOrder::ReportRowOrder(CReportItemModel& items, QObject* parent)
    : QAbstractProxyModel(parent)
    , m_items(items)
{
    QAbstractProxyModel::setSourceModel(&items);
    Rebuild();
    Attach();
}

void ReportRowOrder::Rebuild()
{
    m_rows.clear();
    if (!m_items.IsVirtual()) {
        const int count = m_items.GetItemCount();
        m_rows.reserve(count);
        for (int item = 0; item < count; ++item)
            m_rows.append(item);
    }
    m_rowsChanged = true;
}

void ReportRowOrder::Attach()
{
    CReportItemModel* items = &m_items;
    connect(items, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex&, int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(items, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        const int count = last - first + 1;
        if (!m_items.IsVirtual()) {
            // The new items show at the rows equal to their indexes; the
            // rows after them show the same items under their new indexes.
            // Items added after every other move no row, so a report filled
            // item by item keeps its item-to-row table instead of rebuilding
            // it for each item.
            const bool appended = first == m_rows.size();
            // Old items at or after the insertion are renumbered before the new ones go in. With
            // rows {1, 0} and a new item 1, the loop gives {2, 0} and the insertion then gives {2,
            // 1, 0}.
            if (!appended) {
                for (int& item : m_rows) {
                    if (item >= first)
                        item += count;
                }
            }
            for (int item = first; item <= last; ++item) {
                m_rows.insert(item, item);
                if (appended && !m_rowsChanged)
                    m_itemRows.insert(item, item);
            }
            if (!appended)
                m_rowsChanged = true;
        }
        // A focus at row 1 becomes 2 when one item comes in at 0; the negative values for template
        // and none lie below first and stay.
        if (m_focusRow >= first)
            m_focusRow += count;
        endInsertRows();
    });
    connect(items, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // A single item leaves its row; all items leave all rows.
        if (m_items.IsVirtual() || (first == 0 && last == m_rows.size() - 1)) {
            m_removing = first;
            beginRemoveRows(QModelIndex(), first, last);
        } else if (first == last && RowFromItem(first) >= 0) {
            // Looked up now, while the item still has a row, and kept for the focus adjustment in
            // rowsRemoved.
            m_removing = RowFromItem(first);
            beginRemoveRows(QModelIndex(), m_removing, m_removing);
        } else {
            // After a sort several items may sit on scattered rows, which a single beginRemoveRows
            // range cannot describe, so views are told to reread everything.
            m_removing = kRemovingReset;
            beginResetModel();
        }
    });
    connect(items, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        const int count = last - first + 1;
        const int newCount = m_items.GetItemCount();
        if (!m_items.IsVirtual()) {
            // Rows {2, 0, 1} without item 0 become {2, 1}, and the renumbering then gives {1, 0};
            // the remaining rows keep their relative order.
            m_rows.removeIf([first, last](int item) { return item >= first && item <= last; });
            for (int& item : m_rows) {
                if (item > last)
                    item -= count;
            }
            m_rowsChanged = true;
        }
        // The focus is a row: it moves with the row the item left, which in
        // sorted rows is not the item's index.
        const int firstRow = m_removing == kRemovingReset ? first : m_removing;
        if (newCount == 0) {
            m_focusRow = -2;
        } else {
            // Removing row 2 moves a focus at 5 to 4 and a focus at 2 to 1, the row above.
            if (m_focusRow >= firstRow && m_focusRow > 0)
                m_focusRow -= std::min(count, m_focusRow);
            m_focusRow = std::min(m_focusRow, newCount - 1);
        }
        // The end call must match the begin call chosen before the removal, and comes after the
        // list is updated because views read it from here.
        if (m_removing == kRemovingReset)
            endResetModel();
        else
            endRemoveRows();
        m_removing = -1;
    });
    connect(items, &QAbstractItemModel::columnsAboutToBeInserted, this,
        [this](const QModelIndex&, int first, int last) { beginInsertColumns(QModelIndex(), first, last); });
    connect(items, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(items, &QAbstractItemModel::columnsAboutToBeRemoved, this,
        [this](const QModelIndex&, int first, int last) { beginRemoveColumns(QModelIndex(), first, last); });
    connect(items, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    connect(items, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(items, &QAbstractItemModel::modelReset, this, [this] {
        Rebuild();
        m_focusRow = -1;
        m_anchorRow = 0;
        endResetModel();
    });
    connect(items, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    connect(items, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            // A span of items may be spread over the rows after a sort, so for more than one item
            // the whole row range is reported, limited to the changed columns.
            if (topLeft.row() == bottomRight.row()) {
                const int row = RowFromItem(topLeft.row());
                if (row >= 0)
                    emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
                return;
            }
            if (rowCount() > 0)
                emit dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()), roles);
        });
}

QModelIndex ReportRowOrder::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ReportRowOrder::parent(const QModelIndex&) const
{
    return {};
}

int ReportRowOrder::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_items.IsVirtual() ? m_items.GetItemCount() : int(m_rows.size());
}

int ReportRowOrder::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.GetColumnCount();
}

bool ReportRowOrder::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex ReportRowOrder::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    return m_items.index(ItemFromRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ReportRowOrder::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = RowFromItem(sourceIndex.row());
    return row >= 0 ? index(row, sourceIndex.column()) : QModelIndex();
}

QVariant ReportRowOrder::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class finds a column through an index in row 0, which does not exist while there
    // are no rows; asking the source directly keeps the column titles then.
    if (orientation == Qt::Horizontal)
        return m_items.headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

int ReportRowOrder::ItemFromRow(int row) const
{
    if (m_items.IsVirtual() || row < 0)
        return row;
    return row < m_rows.size() ? m_rows.at(row) : -2;
}

int ReportRowOrder::RowFromItem(int item) const
{
    if (m_items.IsVirtual() || item == -1)
        return item;
    if (m_rows.isEmpty() || item < 0)
        return -2;
    // The first lookup after a change rebuilds the table in one pass, so a run of changes costs
    // one rebuild. With rows {2, 0, 1} item 2 maps to row 0.
    if (m_rowsChanged) {
        m_itemRows.clear();
        m_itemRows.reserve(m_rows.size());
        for (int row = 0; row < m_rows.size(); ++row)
            m_itemRows.insert(m_rows.at(row), row);
        m_rowsChanged = false;
    }
    return m_itemRows.value(item, -2);
}

QList<int> ReportRowOrder::GetRowOrder() const
{
    return m_rows;
}

void ReportRowOrder::BeginOrderChange()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, because listeners may create persistent indexes while answering it.
    m_persistent = persistentIndexList();
}

// oldRows tells which item an index pointed at before the change. With old {0, 1, 2} and new {2,
// 0, 1}, an index at row 2 stood for item 2 and moves to row 0. The stale flag must be raised
// first, or RowFromItem would answer from the old table.
void ReportRowOrder::EndOrderChange(const QList<int>& oldRows)
{
    m_rowsChanged = true;
    QModelIndexList moved;
    moved.reserve(m_persistent.size());
    for (const QModelIndex& old : std::as_const(m_persistent)) {
        const int item = old.row() < oldRows.size() ? oldRows.at(old.row()) : -2;
        const int row = RowFromItem(item);
        moved.append(row >= 0 ? index(row, old.column()) : QModelIndex());
    }
    changePersistentIndexList(m_persistent, moved);
    m_persistent.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Of the list itself just the size is checked, so the caller must pass a permutation that holds
// each item once.
bool ReportRowOrder::SetRowOrder(const QList<int>& items)
{
    if (m_items.IsVirtual() || items.size() != m_rows.size())
        return false;
    const int focusItem = ItemFromRow(m_focusRow);
    const QList<int> old = m_rows;
    BeginOrderChange();
    m_rows = items;
    EndOrderChange(old);
    if (m_focusRow >= 0)
        m_focusRow = RowFromItem(focusItem);
    return true;
}

bool ReportRowOrder::MoveRowUp(int row)
{
    if (m_items.IsVirtual() || row < 1 || row >= m_rows.size())
        return false;
    const QList<int> old = m_rows;
    BeginOrderChange();
    m_rows.swapItemsAt(row, row - 1);
    EndOrderChange(old);
    // The focus goes with its item: when row 2 moves up, a focus at 2 becomes 1 and a focus at 1
    // becomes 2.
    if (m_focusRow == row)
        m_focusRow = row - 1;
    else if (m_focusRow == row - 1)
        m_focusRow = row;
    return true;
}

bool ReportRowOrder::MoveRowDown(int row)
{
    if (m_items.IsVirtual() || row < 0 || row >= m_rows.size() - 1)
        return false;
    return MoveRowUp(row + 1);
}

// Both bounds are inclusive, and a range of fewer than two rows returns false without a layout
// signal. The signals wrap the whole sort, so QuickSortRows can recurse without sending its own.
bool ReportRowOrder::QuickSort(int column, int first, int last, bool ascending, const Compare& compare)
{
    if (m_items.IsVirtual() || first < 0 || last >= m_rows.size() || first >= last)
        return false;
    const QList<int> old = m_rows;
    BeginOrderChange();
    QuickSortRows(column, first, last, ascending, compare);
    EndOrderChange(old);
    return true;
}

void ReportRowOrder::QuickSortRows(int column, int lo, int hi, bool ascending, const Compare& compare)
{
    // The shorter part is sorted by a call and the longer by the loop, so
    // the depth stays logarithmic whatever order the rows come in; the parts
    // are disjoint, so the order they are sorted in does not change a row.
    while (lo < hi) {
        // The pivot is held as an item, not a row, so exchanges during the partition do not change
        // what the rows are compared with.
        const int pivot = m_rows.at((lo + hi) / 2);
        int i = lo;
        int j = hi;
        // For keys 3, 1, 2 ascending the pivot key is 1: i stays at 0, j falls to 1, the exchange
        // gives 1, 3, 2, and i = 1, j = 0 end the pass. The scans have no bounds test and rely on
        // meeting the pivot or an exchanged row, so compare must be consistent and give 0 for an
        // item against itself.
        do {
            if (ascending) {
                while (compare(column, m_rows.at(i), pivot) < 0)
                    ++i;
                while (compare(column, m_rows.at(j), pivot) > 0)
                    --j;
            } else {
                while (compare(column, m_rows.at(i), pivot) > 0)
                    ++i;
                while (compare(column, m_rows.at(j), pivot) < 0)
                    --j;
            }
            if (i <= j) {
                if (i != j)
                    m_rows.swapItemsAt(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j)
                QuickSortRows(column, lo, j, ascending, compare);
            lo = i;
        } else {
            if (i < hi)
                QuickSortRows(column, i, hi, ascending, compare);
            hi = j;
        }
    }
}

bool ReportRowOrder::SortAllColumns(const QList<int>& columns, bool ascending, const Compare& compare)
{
    if (m_items.IsVirtual())
        return false;
    const QList<int> old = m_rows;
    BeginOrderChange();
    // Each row is compared with those after it, 6 pairs for 4 rows. A later column decides only
    // when the earlier ones tie; with no columns the result stays 0 and nothing moves.
    for (int i = 0; i < m_rows.size(); ++i) {
        for (int j = i + 1; j < m_rows.size(); ++j) {
            int result = 0;
            for (const int column : columns) {
                result = compare(column, m_rows.at(i), m_rows.at(j));
                if (result != 0)
                    break;
            }
            if (ascending ? result > 0 : result < 0)
                m_rows.swapItemsAt(i, j);
        }
    }
    EndOrderChange(old);
    return true;
}

} // namespace tw::reports
