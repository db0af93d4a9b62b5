/*
 * Gives a QTableWidget the ways of a multi-column list: headings, check boxes, row selection,
 * column sizing and sorting. Settings are read back from the widget or from a property stored on
 * it, so several helpers on one list agree. Column 0 has a special part: it carries a row's data,
 * icon and check box, and its selection stands for the row's. Sort copies the rows into records,
 * orders their indexes and writes the cells back in place. The free functions at the end delete or
 * copy selected rows, then sort and size the list.
 */
#include "console/guiservices/CListViewHelper.h"

#include "console/core/VariantDate.h"
#include "console/ui/core/ListSort.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace tw::ui {
namespace {

// The list's style bits live on the list, since helpers keep no state.
constexpr const char* kStyleProperty = "listViewStyle";
constexpr int kGridLines = 1;
constexpr int kFullRowSelect = 2;
constexpr int kCheckBoxes = 4;

int currentStyle(const QTableWidget& list)
{
    // Grid and row selection come from the widget itself, so changes made to it directly are seen.
    // Check boxes have no such widget setting and come from the property, which reads as 0 until
    // it is set.
    return (list.showGrid() ? kGridLines : 0)
        | (list.selectionBehavior() == QAbstractItemView::SelectRows ? kFullRowSelect : 0)
        | (list.property(kStyleProperty).toInt() & kCheckBoxes);
}

QString cellText(const QTableWidget& list, int row, int column)
{
    const QTableWidgetItem* item = list.item(row, column);
    return item != nullptr ? item->text() : QString();
}

QTableWidgetItem* cell(QTableWidget& list, int row, int column)
{
    // Creates the item when the cell has none, so callers can write to it; cellText reads such a
    // cell as empty and leaves it alone.
    QTableWidgetItem* item = list.item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        list.setItem(row, column, item);
    }
    return item;
}

void makeCheckable(QTableWidgetItem& item, bool checkable)
{
    if (checkable) {
        item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
        // An item that already has a check state keeps it.
        if (!item.data(Qt::CheckStateRole).isValid())
            item.setCheckState(Qt::Unchecked);
    } else {
        item.setFlags(item.flags() & ~Qt::ItemIsUserCheckable);
        // Clearing the flag only stops the user from changing the box; the box itself goes when
        // the check state is removed.
        item.setData(Qt::CheckStateRole, QVariant());
    }
}

// One item as the sort sees it and writes it back.
struct Row {
    QStringList texts;
    // The row's position before the sort, which the comparison can ask for through Rows.
    int former = 0;
    QVariant data;
    bool selected = false;
    QIcon icon;
    bool checked = false;
};

// A stable merge sort of the rows' order, which stays within its range
// whatever the comparison answers.
template <typename Before> void MergeSort(std::vector<int>& items, const Before& before)
{
    std::vector<int> buffer(items.size());
    // Merges neighbouring runs of 1, 2, 4 and so on. With five items the passes have widths 1, 2
    // and 4, and the last one merges items 0 to 3 with item 4.
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        for (std::size_t low = 0; low < items.size(); low += 2 * width) {
            // Both ends are cut to the size, so a leftover run without a partner is just copied:
            // with five items and width 2, the run at 4 has middle and high both 5.
            const std::size_t middle = std::min(low + width, items.size());
            const std::size_t high = std::min(low + 2 * width, items.size());
            std::size_t left = low;
            std::size_t right = middle;
            std::size_t out = low;
            // The right item goes first only when it is strictly before the left one, so equal
            // items keep their order.
            while (left < middle && right < high)
                buffer[out++] = before(items[right], items[left]) ? items[right++] : items[left++];
            while (left < middle)
                buffer[out++] = items[left++];
            while (right < high)
                buffer[out++] = items[right++];
        }
        items.swap(buffer);
    }
}

// The view of the records that the shared list comparisons read, so that they do not depend on the
// table's cells. A column without a text gives an empty key.
struct Rows {
    const std::vector<Row>& rows;
    bool checked(int row) const { return rows[std::size_t(row)].checked; }
    QVariant key(int row, int column) const { return rows[std::size_t(row)].texts.value(column); }
    int formerPosition(int row) const { return rows[std::size_t(row)].former; }
};

} // namespace

CListViewHelper::CListViewHelper(QTableWidget* list)
    : m_list(list)
{
}

void CListViewHelper::SetColumns(std::span<const ListColumn> columns)
{
    // Going through 0 drops the old headings and cells; setting the new count alone would keep
    // those of the columns that remain.
    m_list->setColumnCount(0);
    m_list->setColumnCount(int(columns.size()));
    int index = 0;
    for (const ListColumn& column : columns) {
        auto* header = new QTableWidgetItem(column.heading);
        header->setTextAlignment(column.alignment | Qt::AlignVCenter);
        m_list->setHorizontalHeaderItem(index++, header);
    }
}

void CListViewHelper::SetSingleColumn(const QString& title, Qt::Alignment format)
{
    const ListColumn column { title, format };
    SetColumns(std::span(&column, 1));
}

bool CListViewHelper::AutoSizeColumn(int column)
{
    // The false result past the last column is also what ends the loop in AutoSizeAllColumns.
    if (column < 0 || column >= m_list->columnCount())
        return false;
    const QTableWidgetItem* header = m_list->horizontalHeaderItem(column);
    const QFontMetrics metrics(m_list->font());
    int extra = 0;
    // Only the first column shows a check box or an icon, so only its rows need the extra room.
    // One icon in any row is enough to reserve it for all.
    if (column == 0) {
        if (HasCheckBoxes())
            extra += m_list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_list);
        bool images = false;
        for (int row = 0; row < m_list->rowCount() && !images; ++row)
            images = m_list->item(row, 0) != nullptr && !m_list->item(row, 0)->icon().isNull();
        if (images)
            extra += m_list->iconSize().width();
    }
    // The heading counts without the extra room, the cells with it: a heading of 60, a widest text
    // of 50 and an extra of 16 give 66, to which SetColumnWidth adds its margin.
    int width = metrics.horizontalAdvance(header != nullptr ? header->text() : QString());
    for (int row = 0; row < m_list->rowCount(); ++row)
        width = std::max(width, metrics.horizontalAdvance(cellText(*m_list, row, column)) + extra);
    SetColumnWidth(column, width);
    return true;
}

void CListViewHelper::AutoSizeAllColumns()
{
    for (int column = 0; AutoSizeColumn(column); ++column) { }
}

void CListViewHelper::SetColumnWidth(int column, int width)
{
    m_list->setColumnWidth(column, width + kColumnMargin);
}

int CListViewHelper::GetColumnCount() const
{
    return m_list->columnCount();
}

void CListViewHelper::SetStyle(bool gridLines, bool fullRowSelect, bool checkBoxes)
{
    const int old = currentStyle(*m_list);
    const int style
        = (gridLines ? kGridLines : 0) | (fullRowSelect ? kFullRowSelect : 0) | (checkBoxes ? kCheckBoxes : 0);
    if ((old & (kGridLines | kFullRowSelect)) == (style & (kGridLines | kFullRowSelect)))
        return;
    m_list->setShowGrid(gridLines);
    m_list->setSelectionBehavior(fullRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_list->setProperty(kStyleProperty, style);
    if ((old & kCheckBoxes) != (style & kCheckBoxes)) {
        // Gives or takes the boxes of the rows already there; rows added later get theirs in
        // AppendRow and InsertTexts.
        for (int row = 0; row < m_list->rowCount(); ++row)
            makeCheckable(*cell(*m_list, row, 0), checkBoxes);
    }
    m_list->viewport()->update();
}

bool CListViewHelper::HasCheckBoxes() const
{
    return (currentStyle(*m_list) & kCheckBoxes) != 0;
}

void CListViewHelper::SetShowSelectionAlways()
{
    QPalette palette = m_list->palette();
    // Qt draws a list without the focus in the inactive colours, so giving these the active values
    // keeps the selection equally visible.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(
        QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
    m_list->setPalette(palette);
}

void CListViewHelper::SetReportView()
{
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->show();
}

int CListViewHelper::GetColumnTexts(int column, QStringList& texts) const
{
    texts.clear();
    for (int row = 0; row < m_list->rowCount(); ++row)
        texts << cellText(*m_list, row, column);
    return int(texts.size());
}

int CListViewHelper::GetColumnTextsWithData(int column, quint32 data, QStringList& texts) const
{
    texts.clear();
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const QTableWidgetItem* item = m_list->item(row, 0);
        // An item without stored data reads as 0 and so matches a search for 0, while a row with
        // no item in column 0 never matches.
        if (item != nullptr && item->data(Qt::UserRole).toUInt() == data)
            texts << cellText(*m_list, row, column);
    }
    return int(texts.size());
}

int CListViewHelper::GetColumnTextsUnique(int column, QStringList& texts) const
{
    GetColumnTexts(column, texts);
    // Sorting comes first because unique only drops equal neighbours. The texts are therefore
    // returned in sorted order, not in row order.
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return int(texts.size());
}

void CListViewHelper::GetRowTexts(int item, QStringList& texts) const
{
    texts.clear();
    // Gives one text for each column, empty where there is no item, so ContainsRow can only match
    // a list of exactly that length.
    for (int column = 0; column < m_list->columnCount(); ++column)
        texts << cellText(*m_list, item, column);
}

bool CListViewHelper::ContainsRow(const QStringList& texts) const
{
    QStringList row;
    for (int item = 0; item < m_list->rowCount(); ++item) {
        GetRowTexts(item, row);
        if (row == texts)
            return true;
    }
    return false;
}

void CListViewHelper::AppendRow(const QStringList& texts)
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    // Surplus texts are dropped, and columns without a text stay empty.
    for (int column = 0; column < texts.size() && column < m_list->columnCount(); ++column)
        cell(*m_list, row, column)->setText(texts[column]);
    if (HasCheckBoxes())
        makeCheckable(*cell(*m_list, row, 0), true);
}

void CListViewHelper::InsertTexts(const QStringList& texts)
{
    for (int index = 0; index < texts.size(); ++index) {
        // Each text goes in at its own index, so the new rows keep their order and come before the
        // old ones: "a" and "b" put into a list holding "x" give a, b, x.
        m_list->insertRow(index);
        QTableWidgetItem* item = cell(*m_list, index, 0);
        item->setText(texts[index]);
        if (HasCheckBoxes())
            makeCheckable(*item, true);
    }
}

bool CListViewHelper::IsChecked(int item) const
{
    const QTableWidgetItem* first = m_list->item(item, 0);
    return first != nullptr && first->checkState() == Qt::Checked;
}

void CListViewHelper::SetChecked(int item, bool checked)
{
    // A row outside the list is ignored, which also makes ToggleCheck harmless there.
    if (item >= 0 && item < m_list->rowCount())
        cell(*m_list, item, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CListViewHelper::SetAllChecked(bool checked)
{
    for (int item = 0; item < m_list->rowCount(); ++item)
        SetChecked(item, checked);
}

int CListViewHelper::CountChecked() const
{
    int count = 0;
    for (int item = 0; item < m_list->rowCount(); ++item)
        count += IsChecked(item) ? 1 : 0;
    return count;
}

void CListViewHelper::ToggleCheck(int item)
{
    SetChecked(item, !IsChecked(item));
}

bool CListViewHelper::IsSelected(int item) const
{
    return m_list->selectionModel()->isSelected(m_list->model()->index(item, 0));
}

void CListViewHelper::SelectAll()
{
    for (int item = 0; item < m_list->rowCount(); ++item)
        m_list->selectionModel()->select(
            m_list->model()->index(item, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CListViewHelper::DeselectAll()
{
    m_list->clearSelection();
}

// Sorts by one column, and turns the order round when the rows are already sorted, unless only
// ascending order is wanted. Calling it twice on a column thus switches the direction.
void CListViewHelper::Sort(int column, bool ascendingOnly)
{
    const int count = m_list->rowCount();
    if (count < 2)
        return;
    const int columns = m_list->columnCount();
    const bool checkBoxes = HasCheckBoxes();

    // All rows are recorded before anything is written, since the write-back overwrites the same
    // cells.
    std::vector<Row> rows(static_cast<std::size_t>(count));
    for (int item = 0; item < count; ++item) {
        Row& row = rows[std::size_t(item)];
        GetRowTexts(item, row.texts);
        row.former = item;
        row.selected = IsSelected(item);
        if (const QTableWidgetItem* first = m_list->item(item, 0)) {
            row.data = first->data(Qt::UserRole);
            row.icon = first->icon();
        }
        row.checked = IsChecked(item);
    }

    // Checked and unchecked items carry a mark before their first text, so a
    // check-box list's first column never reads as dates.
    const bool dateMode = !(checkBoxes && column == 0) && ParseVariantDate(rows[0].texts.value(column)).has_value()
        && ParseVariantDate(rows[1].texts.value(column)).has_value();
    // The first two rows alone decide on date mode. Each text is then parsed once here and not
    // again in every comparison; without date mode the vector stays empty.
    std::vector<std::optional<QDateTime>> dates(static_cast<std::size_t>(dateMode ? count : 0));
    for (std::size_t index = 0; index < dates.size(); ++index)
        dates[index] = ParseVariantDate(rows[index].texts.value(column));
    const Rows view { rows };
    auto before = [&](int a, int b) {
        if (dateMode) {
            const std::optional<QDateTime>& dateA = dates[std::size_t(a)];
            const std::optional<QDateTime>& dateB = dates[std::size_t(b)];
            // The rows whose text is a date come first: a date compared with
            // another text by its characters would order the rows by neither
            // rule, as dates sort latest first.
            if (dateA.has_value() != dateB.has_value())
                return dateA.has_value();
            // Here either both rows have dates or neither has. The later date goes first, equal
            // dates go to the tie rule, and two texts that are no dates fall through to the
            // ordinary comparison.
            if (dateA && *dateA != *dateB)
                return *dateA > *dateB;
            if (dateA)
                return CompareListTies(view, a, b, column, columns) < 0;
        }
        return CompareListRows(view, a, b, column, columns, checkBoxes) < 0;
    };
    std::vector<int> order(static_cast<std::size_t>(count));
    // After the sort, order[p] is the former index of the row that belongs at position p.
    std::iota(order.begin(), order.end(), 0);
    MergeSort(order, before);
    bool unchanged = true;
    for (int position = 0; position < count; ++position)
        unchanged = unchanged && order[std::size_t(position)] == position;
    // Rows a, b, c that are already in order give 0, 1, 2, which becomes 2, 1, 0.
    if (!ascendingOnly && unchanged)
        std::reverse(order.begin(), order.end());

    const bool sorting = m_list->isSortingEnabled();
    // With automatic sorting on, writing a text in the sort column could move the row while the
    // loop is still filling it.
    m_list->setSortingEnabled(false);
    for (int position = 0; position < count; ++position) {
        const Row& row = rows[std::size_t(order[std::size_t(position)])];
        for (int index = 0; index < columns; ++index)
            cell(*m_list, position, index)->setText(row.texts.value(index));
        QTableWidgetItem* first = cell(*m_list, position, 0);
        first->setData(Qt::UserRole, row.data);
        first->setIcon(row.icon);
        // Skipped for a list without check boxes, because setting any state would make a box
        // appear.
        if (checkBoxes)
            first->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        // The selection follows the row's content: each position is explicitly selected or
        // deselected, as it may still have the state of the row that stood there before.
        m_list->selectionModel()->select(m_list->model()->index(position, 0),
            (row.selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    }
    m_list->setSortingEnabled(sorting);
}

void DeleteSelectedRows(QTableWidget& list)
{
    CListViewHelper helper(&list);
    // Removing a row shifts those below it, so the search starts again from the top after each
    // removal and ends with a pass that finds nothing selected.
    for (bool found = true; found;) {
        found = false;
        for (int item = 0; item < list.rowCount() && !found; ++item) {
            if (helper.IsSelected(item)) {
                list.removeRow(item);
                found = true;
            }
        }
    }
    helper.SortByFirstColumn();
    helper.AutoSizeAllColumns();
}

void CopySelectedRows(QTableWidget& source, QTableWidget& destination)
{
    const CListViewHelper from(&source);
    CListViewHelper to(&destination);
    QStringList texts;
    for (int item = 0; item < source.rowCount(); ++item) {
        if (!from.IsSelected(item))
            continue;
        from.GetRowTexts(item, texts);
        // As each row is appended before the next is checked, selected rows with equal texts
        // arrive only once. Only the texts are copied, not the data, icon or check state.
        if (!to.ContainsRow(texts))
            to.AppendRow(texts);
    }
    to.SortByFirstColumn();
    to.AutoSizeAllColumns();
}

} // namespace tw::ui
