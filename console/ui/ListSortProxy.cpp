/*
 * Sorts a list's source rows through QSortFilterProxyModel, settling ties by where the rows stood
 * before. SortRows records the present positions and the sort settings, then starts the sort;
 * lessThan passes each pair to CompareListRows along with this proxy, whose accessors supply keys,
 * check states and former positions. The settings stay in force for later sorts, while the
 * positions are dropped when source rows change and the cached keys when SortRows ends.
 */
#include "console/ui/ListSortProxy.h"

#include "console/ui/core/ItemRoles.h"
#include "console/ui/core/ListSort.h"

namespace tw::ui {

ListSortProxy::ListSortProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(RawValueRole);
    // Former positions are by source row: once rows come, go or move they
    // no longer fit.
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this] {
        ForgetPositions();
        if (sourceModel() == nullptr)
            return;
        connect(sourceModel(), &QAbstractItemModel::rowsInserted, this, &ListSortProxy::ForgetPositions);
        connect(sourceModel(), &QAbstractItemModel::rowsRemoved, this, &ListSortProxy::ForgetPositions);
        connect(sourceModel(), &QAbstractItemModel::rowsMoved, this, &ListSortProxy::ForgetPositions);
        connect(sourceModel(), &QAbstractItemModel::modelReset, this, &ListSortProxy::ForgetPositions);
        connect(sourceModel(), &QAbstractItemModel::layoutChanged, this, &ListSortProxy::ForgetPositions);
    });
}

void ListSortProxy::SortRows(
    int column, Qt::SortOrder order, bool checkBoxes, const QList<int>& imageOrder, bool byImageOrder)
{
    m_byImageOrder = byImageOrder;
    m_imageOrder = imageOrder;
    const int rows = rowCount();
    // Must be taken before the sort, which replaces the row mapping. If source rows 0, 1, 2 are
    // shown in the order 2, 0, 1, the list becomes 1, 2, 0; source rows the proxy does not show
    // keep -1.
    m_formerPositions.fill(-1, sourceModel() != nullptr ? sourceModel()->rowCount() : 0);
    for (int row = 0; row < rows; ++row)
        m_formerPositions[mapToSource(index(row, 0)).row()] = row;
    m_checkBoxes = checkBoxes;
    m_keyColumn = column;
    // The same column and order again would be taken as nothing to do.
    if (sortColumn() == column && sortOrder() == order)
        invalidate();
    else
        sort(column, order);
    // Later sorts, as the model changes, read the changed values.
    m_keyColumn = -1;
    m_keys.clear();
}

bool ListSortProxy::checked(int sourceRow) const
{
    return sourceModel()->index(sourceRow, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

QVariant ListSortProxy::key(int sourceRow, int column) const
{
    if (column != m_keyColumn)
        return readKey(sourceRow, column);
    // Filled for the whole source model, not just the shown rows, because the list is indexed by
    // source row.
    if (m_keys.isEmpty()) {
        const int rows = sourceModel()->rowCount();
        m_keys.reserve(rows);
        for (int row = 0; row < rows; ++row)
            m_keys.append(readKey(row, column));
    }
    return m_keys.at(sourceRow);
}

QVariant ListSortProxy::readKey(int sourceRow, int column) const
{
    if (m_byImageOrder && column == 0) {
        const QVariant image = sourceModel()->index(sourceRow, 0).data(ImageIndexRole);
        const qsizetype place = image.isValid() ? m_imageOrder.indexOf(image.toInt()) : -1;
        // An image outside the order, or a row without an image, gets 2147483648, larger than any
        // real place. That does not fit an int, so both cases are held as qint64.
        return QVariant::fromValue<qint64>(place >= 0 ? place : qint64 { 0x80000000 });
    }
    return sourceModel()->index(sourceRow, column).data(sortRole());
}

int ListSortProxy::formerPosition(int sourceRow) const
{
    // The size check also covers the emptied list after ForgetPositions; the source row then
    // serves as the position.
    const int former = sourceRow < m_formerPositions.size() ? m_formerPositions.at(sourceRow) : -1;
    return former >= 0 ? former : sourceRow;
}

bool ListSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return CompareListRows(*this, left.row(), right.row(), left.column(), sourceModel()->columnCount(), m_checkBoxes)
        < 0;
}

void ListSortProxy::ForgetPositions()
{
    m_formerPositions.clear();
}

} // namespace tw::ui
