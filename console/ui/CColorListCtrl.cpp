/*
 * Puts a sorting proxy between a table model and a tree view that shows it as a flat list. Row
 * numbers from callers are the proxy's rows. Reads, single checks and swaps go through the proxy,
 * while loops that write to many rows work on the source model, because a write can move a row in
 * a sorted list. Sorting reorders only the proxy, though the image-order mode also empties the
 * texts of column 0 in the model. The selection is kept in the view's selection model.
 */
#include "console/ui/CColorListCtrl.h"

#include "console/ui/ListSortProxy.h"
#include "console/ui/ListTableModel.h"
#include "console/ui/core/ItemRoles.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace tw::ui {

CColorListCtrl::CColorListCtrl(QWidget* parent)
    : QTreeView(parent)
    , m_own(new ListTableModel(this))
    , m_sorted(new ListSortProxy(this))
{
    m_sorted->setSourceModel(m_own);
    // setModel also creates the selection model that the selection methods use without a null
    // check. The view only ever sees the proxy, so a later change of source model leaves both in
    // place.
    setModel(m_sorted);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A tree view's header is not clickable by default, and without this sectionClicked would not
    // be emitted.
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CColorListCtrl::OnColumnClick);
    SetFullRowSelect(true);
    // Without tracking, move events come only while a button is down, and mouseMoved would miss
    // plain hovering.
    viewport()->setMouseTracking(true);
}

void CColorListCtrl::SetSourceModel(QAbstractItemModel* model)
{
    // The list's own model remains its child while another is shown, so its contents are still
    // there when null brings it back.
    m_sorted->setSourceModel(model != nullptr ? model : m_own);
}

QAbstractItemModel* CColorListCtrl::SourceModel() const
{
    return m_sorted->sourceModel();
}

int CColorListCtrl::SetColumns(const QList<ListColumn>& columns)
{
    QAbstractItemModel* source = SourceModel();
    source->removeColumns(0, source->columnCount());
    // The old columns are already removed here. If the model refuses the new ones, the result is
    // the count it has left, not the count asked for.
    if (!source->insertColumns(0, static_cast<int>(columns.size())))
        return GetColumnCount();
    for (int column = 0; column < columns.size(); ++column) {
        source->setHeaderData(column, Qt::Horizontal, columns.at(column).heading);
        // The role's value replaces the header's default alignment as a whole, so the vertical
        // centring has to be added to it.
        source->setHeaderData(column, Qt::Horizontal,
            QVariant::fromValue(columns.at(column).alignment | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    return static_cast<int>(columns.size());
}

int CColorListCtrl::GetColumnCount() const
{
    return m_sorted->columnCount();
}

void CColorListCtrl::SetFullRowSelect(bool fullRow)
{
    setSelectionBehavior(fullRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(fullRow);
}

// Takes the size hints of the items, which already include icon, check box and margins, whereas
// AutoSizeColumn measures bare text and adds its own allowance.
int CColorListCtrl::ContentWidth(int column) const
{
    return std::max(sizeHintForColumn(column), header()->sectionSizeHint(column));
}

bool CColorListCtrl::AutoSizeColumn(int column, bool onlyGrow, int maximum, int rowLimit)
{
    // The false for a column past the end is also what stops the loops in AutoSizeColumns and
    // AutoSizeColumnsLimited.
    if (column < 0 || column >= GetColumnCount())
        return false;
    const int rows = rowLimit < 0 ? m_sorted->rowCount() : std::min(m_sorted->rowCount(), rowLimit);
    int allowance = 0;
    if (column == 0) {
        if (m_checkBoxes)
            allowance += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        // An icon size set on the view decides the room for the image; otherwise a decoration in
        // row 0 stands for the whole column, and the style's small icon size is used.
        if (iconSize().isValid())
            allowance += iconSize().width();
        else if (rows > 0 && m_sorted->index(0, 0).data(Qt::DecorationRole).isValid())
            allowance += style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    }
    int width = header()->fontMetrics().horizontalAdvance(
        m_sorted->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int row = 0; row < rows; ++row)
        width = std::max(width, fontMetrics().horizontalAdvance(Text(row, column)) + allowance);
    // The limit applies before the padding. With a widest text of 70, an allowance of 32 and a
    // heading of 40 the width is 102, set as 118; a maximum of 90 makes it 90, set as 106.
    if (maximum != -1)
        width = std::min(width, maximum);
    SetColumnWidthPadded(column, width, onlyGrow);
    return true;
}

void CColorListCtrl::AutoSizeColumns(bool onlyGrow, int rowLimit)
{
    for (int column = 0; AutoSizeColumn(column, onlyGrow, -1, rowLimit); ++column) { }
}

void CColorListCtrl::AutoSizeColumnsLimited(int percent)
{
    // The division rounds down: 50 percent of a viewport 333 wide is 166, so a column can become
    // at most 182 wide with its padding.
    const int limit = percent * viewport()->width() / 100;
    for (int column = 0; AutoSizeColumn(column, false, limit, -1); ++column) { }
}

void CColorListCtrl::SetColumnWidthPercent(int percent)
{
    const int limit = percent * viewport()->width() / 100;
    for (int column = 0; column < m_sorted->columnCount(); ++column)
        setColumnWidth(column, std::min(ContentWidth(column), limit));
}

void CColorListCtrl::SetColumnWidthPadded(int column, int width, bool onlyGrow)
{
    // With onlyGrow and a column now 100 wide, a width of 90 pads to 106 and is set, while 80 pads
    // to 96 and leaves the column alone.
    const int padded = width + kColumnPadding;
    if (!onlyGrow || columnWidth(column) < padded)
        setColumnWidth(column, padded);
}

void CColorListCtrl::AutoSizeColumnsUseHeader()
{
    setUpdatesEnabled(false);
    for (int column = 0; column < m_sorted->columnCount(); ++column)
        setColumnWidth(column, ContentWidth(column));
    setUpdatesEnabled(true);
}

void CColorListCtrl::SortByColumn(int column, bool noToggle, bool imageOrder)
{
    // With fewer than two rows nothing happens at all: no sort column is recorded and the sort
    // indicator stays as it was.
    if (m_sorted->rowCount() < 2)
        return;
    // The order shown before the sort, as source rows, since these keep their numbers while the
    // proxy reorders.
    QList<int> before;
    before.reserve(m_sorted->rowCount());
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        before.append(SourceRow(row));
    m_sorted->SortRows(column, Qt::AscendingOrder, m_checkBoxes, m_imageOrder, imageOrder);
    Qt::SortOrder order = Qt::AscendingOrder;
    if (!noToggle) {
        // The direction follows from the rows, not from a remembered click. If source rows 2, 0, 1
        // were shown and the ascending sort gives 2, 0, 1 again, it turns descending; had 0, 1, 2
        // been shown, it stays ascending. So the first click on a list that happens to be in order
        // sorts it descending.
        bool unchanged = true;
        for (int row = 0; row < m_sorted->rowCount() && unchanged; ++row)
            unchanged = SourceRow(row) == before.at(row);
        if (unchanged) {
            order = Qt::DescendingOrder;
            m_sorted->SortRows(column, order, m_checkBoxes, m_imageOrder, imageOrder);
        }
    }
    // The texts are emptied in the model itself, so ClearSort does not bring them back.
    if (imageOrder) {
        // The images say it all; column 0 shows no text in this mode. By
        // source row, as a changed text may move its row.
        QAbstractItemModel* source = SourceModel();
        for (int row = 0; row < source->rowCount(); ++row)
            source->setData(source->index(row, 0), QString());
    }
    header()->setSortIndicatorShown(true);
    // Only moves the arrow: the view's built-in sorting is not enabled, so the changed indicator
    // starts no second sort.
    header()->setSortIndicator(column, order);
}

bool CColorListCtrl::IsSorted() const
{
    return m_sorted->sortColumn() >= 0;
}

void CColorListCtrl::ClearSort()
{
    m_sorted->sort(-1);
    header()->setSortIndicatorShown(false);
}

void CColorListCtrl::SortByImageOrder(int column, const QList<int>& order, bool noToggle)
{
    // Kept in a member because SortByColumn hands it to the proxy on each sort, including later
    // ones in image order.
    m_imageOrder = order;
    SortByColumn(column, noToggle, true);
}

void CColorListCtrl::EnableCheckBoxes()
{
    m_checkBoxes = true;
    // Only the list's own model is made checkable here; a model handed in has to supply
    // Qt::CheckStateRole itself.
    m_own->SetCheckable(true);
    viewport()->update();
}

void CColorListCtrl::SetCheck(int row, bool checked)
{
    // In a list sorted by column 0 the new state can move the row, so the same number may mean
    // another row afterwards.
    m_sorted->setData(m_sorted->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool CColorListCtrl::GetCheck(int row) const
{
    // A row out of range gives an invalid value, which reads as 0 and so as unchecked; a partly
    // checked row is not counted as checked either.
    return m_sorted->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CColorListCtrl::CheckAll(bool checked)
{
    // By source row: a check that moves its row in a sorted list must not
    // make the loop skip another.
    QAbstractItemModel* source = SourceModel();
    for (int row = 0; row < source->rowCount(); ++row)
        source->setData(source->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

int CColorListCtrl::GetCheckedCount() const
{
    int count = 0;
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        count += GetCheck(row) ? 1 : 0;
    return count;
}

int CColorListCtrl::GetItemImage(int row) const
{
    const QVariant image = m_sorted->index(row, 0).data(ImageIndexRole);
    // A missing value would convert to 0, which is a usable image index, so it is told apart and
    // reported as -1.
    return image.isValid() ? image.toInt() : -1;
}

void CColorListCtrl::SetItemImage(int row, int image)
{
    m_sorted->setData(m_sorted->index(row, 0), image, ImageIndexRole);
}

void CColorListCtrl::SetImageList(const QList<QIcon>& images)
{
    // Reaches only the list's own model, even while another one is shown.
    m_own->SetImageList(images);
}

bool CColorListCtrl::SwapItems(int rowA, int rowB)
{
    const int rows = m_sorted->rowCount();
    // In a sorted list the first value written could move a row, and the remaining writes would
    // then no longer exchange two fixed places.
    if (IsSorted() || rowA < 0 || rowB < 0 || rowA >= rows || rowB >= rows)
        return false;
    static constexpr int kRoles[]
        = { Qt::DisplayRole, RawValueRole, ImageIndexRole, Qt::DecorationRole, Qt::CheckStateRole };
    for (int column = 0; column < m_sorted->columnCount(); ++column) {
        const QModelIndex a = m_sorted->index(rowA, column);
        const QModelIndex b = m_sorted->index(rowB, column);
        // Every value is read before any is written: a model may derive one
        // role from another (raw values from texts, images from indices).
        QList<QVariant> valuesA;
        QList<QVariant> valuesB;
        for (const int role : kRoles) {
            valuesA.append(a.data(role));
            valuesB.append(b.data(role));
        }
        for (qsizetype at = 0; at < valuesA.size(); ++at) {
            // Skipping equal values also means that a role unset in both rows is not written.
            if (valuesA.at(at) == valuesB.at(at))
                continue;
            m_sorted->setData(a, valuesB.at(at), kRoles[at]);
            m_sorted->setData(b, valuesA.at(at), kRoles[at]);
        }
    }
    // Both states are read before either is changed, or row B would receive the state just given
    // to row A.
    const bool selectedA = IsItemSelected(rowA);
    const bool selectedB = IsItemSelected(rowB);
    SelectItem(rowA, selectedB);
    SelectItem(rowB, selectedA);
    return true;
}

bool CColorListCtrl::CanMoveUp() const
{
    // selectedRows() lists only rows selected across all their columns, so single selected cells
    // do not count here.
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.size() == 1 && selected.first().row() != 0;
}

bool CColorListCtrl::CanMoveDown() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    const int rows = m_sorted->rowCount();
    return selected.size() == 1 && rows > 1 && selected.first().row() != rows - 1;
}

int CColorListCtrl::GetFirstSelected() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    // The selection model lists rows in no promised order, so the topmost has to be searched for.
    return std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() < b.row();
    })->row();
}

void CColorListCtrl::SelectItem(int row, bool select)
{
    const QModelIndex index = m_sorted->index(row, 0);
    if (!index.isValid())
        return;
    // The Rows flag widens the change to the whole row, even when the view selects single cells,
    // so that selectedRows() will report it.
    selectionModel()->select(
        index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

bool CColorListCtrl::IsItemSelected(int row) const
{
    return row >= 0 && row < m_sorted->rowCount() && selectionModel()->isRowSelected(row);
}

void CColorListCtrl::SelectAll()
{
    if (m_sorted->rowCount() == 0 || m_sorted->columnCount() == 0)
        return;
    // A single range from the first to the last cell selects everything in one change; the check
    // above ensures that both corners exist.
    selectionModel()->select(
        QItemSelection(m_sorted->index(0, 0), m_sorted->index(m_sorted->rowCount() - 1, m_sorted->columnCount() - 1)),
        QItemSelectionModel::Select);
}

void CColorListCtrl::DeselectAll()
{
    selectionModel()->clearSelection();
}

bool CColorListCtrl::SelectItemByText(const QString& text, int column)
{
    const int row = FindItemByText(text, column);
    if (row < 0)
        return false;
    SelectItem(row, true);
    scrollTo(m_sorted->index(row, 0), QAbstractItemView::EnsureVisible);
    return true;
}

int CColorListCtrl::FindItemByText(const QString& text, int column) const
{
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        if (Text(row, column) == text)
            return row;
    }
    return -1;
}

QString CColorListCtrl::GetSelectedText(int column) const
{
    const int row = GetFirstSelected();
    return row < 0 ? QString() : Text(row, column);
}

QStringList CColorListCtrl::GetSelectedTexts(int column) const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (const int row : std::as_const(rows))
        texts.append(Text(row, column));
    return texts;
}

void CColorListCtrl::SelectByColumnText(const QStringList& titles, int column)
{
    QItemSelection selection;
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        if (titles.contains(Text(row, column)))
            selection.select(m_sorted->index(row, 0), m_sorted->index(row, m_sorted->columnCount() - 1));
    }
    // Clearing and selecting happen in one step. When no title matches, the empty selection simply
    // clears the old one.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QStringList CColorListCtrl::GetItemsToArray(int column) const
{
    QStringList texts;
    texts.reserve(m_sorted->rowCount());
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        texts.append(Text(row, column));
    return texts;
}

bool CColorListCtrl::SetItemsFromArray(const QStringList& texts, int column)
{
    QAbstractItemModel* source = SourceModel();
    if (column < 0 || column >= source->columnCount())
        return false;
    setUpdatesEnabled(false);
    source->removeRows(0, source->rowCount());
    // The old rows are gone by now, so a refusal here or in the loop does not bring them back. An
    // empty list of texts succeeds without asking the model for rows.
    bool done = texts.isEmpty() || source->insertRows(0, static_cast<int>(texts.size()));
    for (int row = 0; done && row < texts.size(); ++row)
        done = source->setData(source->index(row, column), texts.at(row));
    setUpdatesEnabled(true);
    return done;
}

void CColorListCtrl::DeleteSelectedItems()
{
    QList<int> rows;
    // All rows are translated to source rows before the first removal, because each removal shifts
    // the rows shown.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(SourceRow(index.row()));
    // From the bottom up, so that each source row still stands where it was.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    setUpdatesEnabled(false);
    for (const int row : std::as_const(rows))
        SourceModel()->removeRow(row);
    setUpdatesEnabled(true);
}

int CColorListCtrl::SourceRow(int row) const
{
    // A row out of range gives an invalid index, which maps to another invalid one, whose row is
    // -1.
    return m_sorted->mapToSource(m_sorted->index(row, 0)).row();
}

void CColorListCtrl::EnableColors()
{
    SetColors(m_back, m_text);
}

void CColorListCtrl::SetColors(const QColor& background, const QColor& text)
{
    m_back = background;
    m_text = text;
    m_colors = true;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, m_back);
    colours.setColor(QPalette::Text, m_text);
    setPalette(colours);
}

void CColorListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QTreeView::mouseMoveEvent(event);
}

QString CColorListCtrl::Text(int row, int column) const
{
    // An index out of range has no data and yields an empty string, so callers need no check of
    // their own.
    return m_sorted->index(row, column).data().toString();
}

bool ListHasSelection(const QAbstractItemView& list)
{
    return list.selectionModel() != nullptr && list.selectionModel()->hasSelection();
}

bool ListHasSingleSelection(const QAbstractItemView& list)
{
    // Counts only rows selected in full: with one cell selected in a list of several columns,
    // ListHasSelection is true and this is false.
    return list.selectionModel() != nullptr && list.selectionModel()->selectedRows().size() == 1;
}

} // namespace tw::ui
