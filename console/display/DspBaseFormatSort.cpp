// Sorting and column order of CDspBaseFormat.

#include "console/display/DspBaseFormat.h"

#include "console/display/DspCellCompare.h"

#include <algorithm>

namespace tw::display {
namespace dsp_base_format_sort {

// One key of a sort: the cell compared and its rule. The keys travel with
// each sort, so sorts of different displays share nothing.
struct SortKey {
    // A cell index, not a column position: the two differ once columns are reordered.
    int cell;
    int kind;
};

// Puts the columns named in `list` first, in list order and shown, then the others hidden in their
// old relative order. With columns A, B, C, D the list C, X, A, C gives C, A shown and B, D
// hidden. Shown columns thus form a prefix of the table, which the loops up to GetShownColumnCount
// rely on.
template <typename Field> void reorderColumns(std::vector<CDspColumn>& columns, const QStringList& list, Field field)
{
    const bool anyMatch = std::any_of(list.begin(), list.end(), [&](const QString& wanted) {
        return std::any_of(columns.begin(), columns.end(), [&](const CDspColumn& c) { return field(c) == wanted; });
    });
    // A list that matches nothing, such as an empty one, must not hide the whole table.
    if (!anyMatch)
        return;
    // From here on the shown flag means "already taken". A flag left over from before would make
    // both loops below pass over its column, and the column would vanish from the table.
    for (CDspColumn& column : columns)
        column.SetShown(0);
    std::vector<CDspColumn> ordered;
    ordered.reserve(columns.size());
    for (const QString& wanted : list) {
        const auto found
            = std::find_if(columns.begin(), columns.end(), [&](const CDspColumn& c) { return field(c) == wanted; });
        if (found == columns.end() || found->IsShown() != 0)
            continue;
        found->SetShown(1);
        ordered.push_back(*found);
    }
    for (const CDspColumn& column : columns)
        if (column.IsShown() == 0)
            ordered.push_back(column);
    columns = std::move(ordered);
}

} // namespace dsp_base_format_sort

// Orders m_active by the given column, with the other shown columns as tie-breakers from left to
// right. The column itself may be a hidden one.
void CDspBaseFormat::SortByColumn(int column, bool descending, bool keepDirection)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    std::vector<CDspEntry*> sorted(m_active.begin(), m_active.end());
    // The position before the sort serves twice: as the last tie-breaker and to tell whether the
    // sort changed anything.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i]->SetSortPosition(int(i));

    std::vector<dsp_base_format_sort::SortKey> keys { { GetColumn(column).GetCellIndex(),
        GetColumn(column).GetSortKind() } };
    const int shown = GetShownColumnCount();
    for (int i = 0; i < shown; ++i)
        if (i != column)
            keys.push_back({ GetColumn(i).GetCellIndex(), GetColumn(i).GetSortKind() });

    std::sort(sorted.begin(), sorted.end(), [&keys](CDspEntry* a, CDspEntry* b) {
        for (const auto& key : keys)
            if (const int result = CompareCells(key.kind, a->GetCell(key.cell), b->GetCell(key.cell)))
                return result < 0;
        // std::sort is not stable, so entries equal in all keys are held in their earlier order
        // here.
        return a->GetSortPosition() < b->GetSortPosition();
    });

    // Without keepDirection the `descending` argument is ignored and the direction toggles.
    // Entries already in ascending order A, B, C count as unchanged and become C, B, A; the next
    // call finds them moved and leaves A, B, C. A list of one entry or none always counts as
    // unchanged.
    if (!keepDirection) {
        bool unchanged = true;
        for (std::size_t i = 0; i < sorted.size() && unchanged; ++i)
            unchanged = sorted[i]->GetSortPosition() == int(i);
        descending = unchanged;
    }
    if (descending)
        std::reverse(sorted.begin(), sorted.end());
    m_active.assign(sorted.begin(), sorted.end());
    // The rebuilds come after m_active has its new order.
    m_indexCurrent = false;
    RebuildIndex();
    RebuildRows();
    SetSortMarker(column, descending);
}

// Keeps the marked direction; without keepDirection a repeated sort would flip the rows.
void CDspBaseFormat::Resort()
{
    const DspSortColumn sort = FindSortColumn();
    SortByColumn(sort.column, sort.descending, true);
}

// Looks at shown columns only. With no mark among them the answer is column 0 ascending, even for
// an empty table, where SortByColumn then rejects the index.
DspSortColumn CDspBaseFormat::FindSortColumn() const
{
    const int shown = GetShownColumnCount();
    for (int i = 0; i < shown; ++i)
        if (GetColumn(i).IsSorted() != 0)
            return { i, GetColumn(i).IsSortDescending() != 0, GetColumn(i).GetTitle() };
    return { 0, false, m_columns.empty() ? QString() : GetColumn(0).GetTitle() };
}

// Clearing all marks first keeps at most one column marked. An index out of range, such as -1,
// leaves none.
void CDspBaseFormat::SetSortMarker(int column, bool descending)
{
    for (CDspColumn& each : m_columns) {
        each.SetSorted(0);
        each.SetSortDescending(0);
    }
    if (column < 0 || column >= GetColumnCount())
        return;
    GetColumn(column).SetSorted(1);
    GetColumn(column).SetSortDescending(descending ? 1 : 0);
}

// Moves the mark without sorting; the rows follow at the next Resort. A hidden or unknown title
// returns false and leaves the old mark.
bool CDspBaseFormat::SetSortColumnByTitle(const QString& title, bool descending)
{
    const int shown = GetShownColumnCount();
    for (int i = 0; i < shown; ++i) {
        if (GetColumn(i).GetTitle() == title) {
            SetSortMarker(i, descending);
            return true;
        }
    }
    return false;
}

void CDspBaseFormat::SetColumnOrderByTitle(const QStringList& titles)
{
    dsp_base_format_sort::reorderColumns(m_columns, titles, [](const CDspColumn& c) { return c.GetTitle(); });
}

// Where two columns share a code, the one standing earlier in the current table is taken.
void CDspBaseFormat::SetColumnOrderByCode(const QStringList& codes)
{
    dsp_base_format_sort::reorderColumns(m_columns, codes, [](const CDspColumn& c) { return c.GetCodeText(); });
}

int CDspBaseFormat::GetShownColumnCount() const
{
    return int(std::count_if(m_columns.begin(), m_columns.end(), [](const CDspColumn& c) { return c.IsShown() != 0; }));
}

int CDspBaseFormat::GetShownColumnTitles(QStringList& titles) const
{
    titles.clear();
    const int shown = GetShownColumnCount();
    for (int i = 0; i < shown; ++i)
        titles.append(GetColumn(i).GetTitle());
    return shown;
}

// Walks the ids rather than the table, so the titles come in creation order however the columns
// are arranged now.
void CDspBaseFormat::GetDefaultColumnTitles(QStringList& titles) const
{
    titles.clear();
    for (int id = 0; id < GetColumnCount(); ++id)
        for (const CDspColumn& column : m_columns)
            if (column.GetId() == id && column.IsDefaultShown() != 0 && !column.GetTitle().isEmpty())
                titles.append(column.GetTitle());
}

} // namespace tw::display
