#include "console/ui/CColorListCtrl.h"

#include "console/ui/ListSortProxy.h"
#include "console/ui/core/ItemRoles.h"

#include <QHeaderView>

#include <algorithm>

namespace tw::ui {

CColorListCtrl::CColorListCtrl(QWidget* parent)
    : QTreeView(parent)
    , m_sorted(new ListSortProxy(this))
{
    setModel(m_sorted);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CColorListCtrl::OnColumnClick);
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

int CColorListCtrl::ContentWidth(int column) const
{
    return std::max(sizeHintForColumn(column), header()->sectionSizeHint(column));
}

void CColorListCtrl::AutoSizeColumns()
{
    for (int column = 0; column < m_sorted->columnCount(); ++column)
        setColumnWidth(column, ContentWidth(column));
}

void CColorListCtrl::SetColumnWidthPercent(int percent)
{
    const int limit = percent * viewport()->width() / 100;
    for (int column = 0; column < m_sorted->columnCount(); ++column)
        setColumnWidth(column, std::min(ContentWidth(column), limit));
}

void CColorListCtrl::SortByColumn(int column, bool noToggle)
{
    if (m_sorted->rowCount() < 2)
        return;
    QList<int> before;
    before.reserve(m_sorted->rowCount());
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        before.append(SourceRow(row));
    m_sorted->SortRows(column, Qt::AscendingOrder, m_checkBoxes);
    Qt::SortOrder order = Qt::AscendingOrder;
    if (!noToggle) {
        bool unchanged = true;
        for (int row = 0; row < m_sorted->rowCount() && unchanged; ++row)
            unchanged = SourceRow(row) == before.at(row);
        if (unchanged) {
            order = Qt::DescendingOrder;
            m_sorted->SortRows(column, order, m_checkBoxes);
        }
    }
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, order);
}

void CColorListCtrl::EnableCheckBoxes()
{
    m_checkBoxes = true;
}

void CColorListCtrl::SetCheck(int row, bool checked)
{
    m_sorted->setData(m_sorted->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool CColorListCtrl::GetCheck(int row) const
{
    return m_sorted->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CColorListCtrl::CheckAll(bool checked)
{
    // By source row: a check that moves its row in a sorted list must not
    // make the loop skip another.
    QAbstractItemModel* source = m_sorted->sourceModel();
    if (source == nullptr)
        return;
    for (int row = 0; row < source->rowCount(); ++row)
        source->setData(source->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool CColorListCtrl::SwapItems(int rowA, int rowB)
{
    const int rows = m_sorted->rowCount();
    if (m_sorted->sortColumn() >= 0 || rowA < 0 || rowB < 0 || rowA >= rows || rowB >= rows)
        return false;
    static constexpr int kRoles[] = { Qt::DisplayRole, RawValueRole, Qt::DecorationRole, Qt::CheckStateRole };
    for (int column = 0; column < m_sorted->columnCount(); ++column) {
        const QModelIndex a = m_sorted->index(rowA, column);
        const QModelIndex b = m_sorted->index(rowB, column);
        for (const int role : kRoles) {
            const QVariant valueA = a.data(role);
            const QVariant valueB = b.data(role);
            if (valueA == valueB)
                continue;
            m_sorted->setData(a, valueB, role);
            m_sorted->setData(b, valueA, role);
        }
    }
    const bool selectedA = selectionModel()->isRowSelected(rowA);
    const bool selectedB = selectionModel()->isRowSelected(rowB);
    SelectItem(rowA, selectedB);
    SelectItem(rowB, selectedA);
    return true;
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

bool ListHasSelection(const QAbstractItemView& list)
{
    return list.selectionModel() != nullptr && list.selectionModel()->hasSelection();
}

bool ListHasSingleSelection(const QAbstractItemView& list)
{
    return list.selectionModel() != nullptr && list.selectionModel()->selectedRows().size() == 1;
}

} // namespace tw::ui
