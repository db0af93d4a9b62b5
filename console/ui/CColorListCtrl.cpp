#include "console/ui/CColorListCtrl.h"

#include "console/ui/core/ItemRoles.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace tw::ui {

CColorListCtrl::CColorListCtrl(QWidget* parent)
    : QTreeView(parent)
    , m_sorted(new QSortFilterProxyModel(this))
{
    m_sorted->setSortRole(RawValueRole);
    setModel(m_sorted);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    SetFullRowSelect(true);
}

void CColorListCtrl::SetSourceModel(QAbstractItemModel* model)
{
    m_sorted->setSourceModel(model);
}

void CColorListCtrl::SetFullRowSelect(bool fullRow)
{
    setSelectionBehavior(fullRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(fullRow);
}

void CColorListCtrl::AutoSizeColumns()
{
    for (int column = 0; column < m_sorted->columnCount(); ++column)
        resizeColumnToContents(column);
}

void CColorListCtrl::SortByColumn(int column, bool ascending)
{
    sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int CColorListCtrl::GetFirstSelected() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    return std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() < b.row();
    })->row();
}

void CColorListCtrl::SelectItem(int row, bool select)
{
    const QModelIndex index = m_sorted->index(row, 0);
    if (!index.isValid())
        return;
    selectionModel()->select(
        index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

QStringList CColorListCtrl::GetSelectedTexts(int column) const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (const int row : std::as_const(rows))
        texts.append(m_sorted->index(row, column).data().toString());
    return texts;
}

void CColorListCtrl::SelectByColumnText(const QStringList& titles, int column)
{
    QItemSelection selection;
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        if (titles.contains(m_sorted->index(row, column).data().toString()))
            selection.select(m_sorted->index(row, 0), m_sorted->index(row, m_sorted->columnCount() - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

int CColorListCtrl::SourceRow(int row) const
{
    return m_sorted->mapToSource(m_sorted->index(row, 0)).row();
}

} // namespace tw::ui
