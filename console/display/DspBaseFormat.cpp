#include "console/display/DspBaseFormat.h"

#include "console/customdisplay/CusDspDef.h"

#include <algorithm>

namespace tw::display {
namespace dsp_base_format {

// Ranges of the bar and line-plotter field types 1 to 6, 7 to 12, 13 to 18.
constexpr int kRanges[] = { 10, 100, 1000, 10000, 100000, 1000000 };

struct FieldStyle {
    int cellControl = kCellControlText;
    int maximum = 0;
    bool history = false;
};

FieldStyle styleOf(int fieldType)
{
    if (fieldType >= 1 && fieldType <= 6)
        return { kCellControlBar, kRanges[fieldType - 1], false };
    if (fieldType >= 7 && fieldType <= 12)
        return { kCellControlLinePlotter, kRanges[fieldType - 7], true };
    if (fieldType >= 13 && fieldType <= 18)
        return { kCellControlBar, int(0x80000000u | std::uint32_t(kRanges[fieldType - 13])), false };
    return {};
}

} // namespace dsp_base_format

void CDspBaseFormat::Clear()
{
    RemoveAllEntries();
    RebuildIndex();
    RebuildRows();
}

void CDspBaseFormat::FillColumn(CDspColumn& column, const DspColumnTableRow& row, int id) const
{
    column.SetShown(row.shown);
    column.SetDefaultShown(row.defaultShown);
    column.SetKey(row.key);
    column.SetCellIndex(row.cellIndex);
    column.SetAlignment(row.alignment);
    column.SetSortKind(row.sortKind);
    column.SetCodeText(QString::fromLatin1(row.code));
    column.SetTitle(QString::fromLatin1(row.title));
    column.SetCellControl(row.cellControl);
    column.SetMinimum(row.minimum);
    column.SetMaximum(row.maximum);
    column.SetId(id);
}

void CDspBaseFormat::SetFixedColumns(const DspColumnTable& table)
{
    const int rows = int(table.rows.size());
    m_columns.assign(std::size_t(std::max(rows, table.columnCount)), CDspColumn());
    QStringList shown;
    for (int i = 0; i < rows; ++i) {
        FillColumn(m_columns[std::size_t(i)], table.rows[std::size_t(i)], i);
        if (table.rows[std::size_t(i)].shown != 0)
            shown.append(m_columns[std::size_t(i)].GetTitle());
    }
    m_nFirstMappedCell = GetColumnCount();
    m_nMappedColumns = 0;
    SetColumnOrderByTitle(shown);
    SetSortMarker(0, false);
}

void CDspBaseFormat::SetColumns(const customdisplay::CCusDspDef& definition)
{
    // The format's own columns are those of its own cells, wherever a layout
    // has put them; the definition's columns before them are replaced.
    std::erase_if(m_columns, [this](const CDspColumn& column) { return column.GetCellIndex() >= m_nFirstMappedCell; });
    m_nMappedColumns = definition.GetColumnCount();
    for (int i = 0; i < m_nMappedColumns; ++i) {
        const customdisplay::CColumnDefn& defined = definition.GetColumn(i);
        const int position = m_nFirstMappedCell + i;
        const dsp_base_format::FieldStyle style = dsp_base_format::styleOf(defined.GetDisplayAs());
        CDspColumn column;
        column.SetShown(defined.GetDefault());
        column.SetDefaultShown(defined.GetDefault());
        column.SetKey(defined.GetUnique());
        column.SetCodeText(defined.GetFieldCode());
        column.SetTitle(defined.GetTitle());
        column.SetAlignment(defined.GetAlign());
        column.SetSortKind(defined.GetSort());
        column.SetCellIndex(position);
        column.SetId(position);
        column.SetCellControl(style.cellControl);
        column.SetMaximum(style.maximum);
        m_bHistory = m_bHistory || style.history;
        m_columns.push_back(column);
    }
    SetSortMarker(0, false);
    QStringList shown;
    for (const CDspColumn& column : m_columns)
        if (column.IsShown() != 0)
            shown.append(column.GetTitle());
    SetColumnOrderByTitle(shown);
}

int CDspBaseFormat::GetColumnTitles(QStringList& titles, QStringList& codes) const
{
    titles.clear();
    codes.clear();
    for (const CDspColumn& column : m_columns) {
        if (column.GetTitle().isEmpty())
            continue;
        titles.append(column.GetTitle());
        codes.append(column.GetCodeText());
    }
    return int(titles.size());
}

int CDspBaseFormat::GetTitlesByCell(QStringList& titles) const
{
    titles = QStringList(GetColumnCount());
    for (const CDspColumn& column : m_columns)
        if (column.GetCellIndex() >= 0 && column.GetCellIndex() < titles.size())
            titles[column.GetCellIndex()] = column.GetTitle();
    return int(titles.size());
}

CDspEntry* CDspBaseFormat::NewEntry(std::uint32_t agent)
{
    const int cells = GetColumnCount() + 1;
    CDspEntry* entry = nullptr;
    if (m_free.empty()) {
        m_owned.push_back(std::make_unique<CDspEntry>(cells));
        entry = m_owned.back().get();
        // Every entry may come to the free list at once; room for them is made
        // while entries are made, not when a later reply frees them.
        if (m_free.capacity() < m_owned.capacity())
            m_free.reserve(m_owned.capacity());
    } else {
        entry = m_free.back();
        m_free.pop_back();
        entry->ResetCells(cells);
    }
    entry->SetAgent(agent);
    entry->SetNumber(++m_nLastNumber);
    entry->SetBackColour(-1);
    entry->SetTextColour(-1);
    return entry;
}

void CDspBaseFormat::AddEntryFirst(CDspEntry* entry)
{
    m_active.insert(m_active.begin(), entry);
}

void CDspBaseFormat::RemoveAgentEntries(std::uint32_t agent)
{
    const std::size_t freed = m_free.size();
    auto kept = m_active.begin();
    for (CDspEntry* entry : m_active) {
        if (entry->GetAgent() == agent)
            m_free.push_back(entry);
        else
            *kept++ = entry;
    }
    m_active.erase(kept, m_active.end());
    toHeadInOrder(freed);
}

void CDspBaseFormat::toHeadInOrder(std::size_t from)
{
    // The entries go to the head of the free list as a block, in their list
    // order: the next reply takes them back in the same order, so each cell
    // gets a text of the size it had and the pools need no new blocks.
    std::reverse(m_free.begin() + std::ptrdiff_t(from), m_free.end());
}

void CDspBaseFormat::RemoveEntryByNumber(std::uint32_t number)
{
    const auto found
        = std::find_if(m_active.begin(), m_active.end(), [&](CDspEntry* e) { return e->GetNumber() == number; });
    if (found == m_active.end())
        return;
    m_free.push_back(*found);
    m_active.erase(found);
}

void CDspBaseFormat::RemoveEntries(const std::vector<CDspEntry*>& entries)
{
    const std::size_t freed = m_free.size();
    auto kept = m_active.begin();
    for (CDspEntry* entry : m_active) {
        if (std::find(entries.begin(), entries.end(), entry) != entries.end())
            m_free.push_back(entry);
        else
            *kept++ = entry;
    }
    m_active.erase(kept, m_active.end());
    toHeadInOrder(freed);
}

void CDspBaseFormat::RemoveAllEntries()
{
    const std::size_t freed = m_free.size();
    m_free.insert(m_free.end(), m_active.begin(), m_active.end());
    m_active.clear();
    toHeadInOrder(freed);
}

void CDspBaseFormat::RebuildIndex()
{
    m_entryArray.assign(m_active.begin(), m_active.end());
    m_keyMap.clear();
    for (CDspEntry* entry : m_active)
        if (!entry->GetKey().isEmpty())
            m_keyMap.insert(entry->GetKey(), entry);
}

void CDspBaseFormat::RebuildRows()
{
    m_rows.clear();
    for (std::size_t i = 0; i < m_active.size(); ++i)
        if (m_active[i]->IsShown())
            m_rows.push_back(std::uint32_t(i));
}

void CDspBaseFormat::ApplyFilter(const DisplayFilter* filter)
{
    m_pFilter = filter;
    for (CDspEntry* entry : m_active)
        entry->CheckFilter(filter);
}

CDspEntry* CDspBaseFormat::GetEntry(int index) const
{
    return index >= 0 && std::size_t(index) < m_entryArray.size() ? m_entryArray[std::size_t(index)] : nullptr;
}

CDspEntry* CDspBaseFormat::FindEntryByNumber(std::uint32_t number) const
{
    for (CDspEntry* entry : m_active)
        if (entry->GetNumber() == number)
            return entry;
    return nullptr;
}

CDspEntry* CDspBaseFormat::FindAgentEntry(std::uint32_t agent) const
{
    for (CDspEntry* entry : m_active)
        if (entry->GetAgent() == agent)
            return entry;
    return nullptr;
}

void CDspBaseFormat::FindEntriesByCellText(int position, QStringView text, QList<std::uint32_t>& numbers) const
{
    if (position < 0 || position >= m_nMappedColumns)
        return;
    const int cell = m_nFirstMappedCell + position;
    for (const CDspEntry* entry : m_active)
        if (entry->GetCellText(cell) == text)
            numbers.append(entry->GetNumber());
}

CDspEntry* CDspBaseFormat::GetRowEntry(int row) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    return GetEntry(int(m_rows[std::size_t(row)]));
}

QStringView CDspBaseFormat::GetRowCellText(int row, int column) const
{
    const CDspEntry* entry = GetRowEntry(row);
    if (entry == nullptr || column < 0 || column >= GetColumnCount())
        return {};
    return entry->GetCellText(GetColumn(column).GetCellIndex());
}

QStringView CDspBaseFormat::GetCellText(int row, int cell) const
{
    const CDspEntry* entry = GetRowEntry(row);
    return entry == nullptr ? QStringView() : entry->GetCellText(cell);
}

QString CDspBaseFormat::GetRowNumber(int row) const
{
    const CDspEntry* entry = GetRowEntry(row);
    return entry == nullptr ? QString() : QString::number(entry->GetNumber());
}

const CDspCell* CDspBaseFormat::GetRowCell(int row, int column) const
{
    const CDspEntry* entry = GetRowEntry(row);
    if (entry == nullptr || column < 0 || column >= GetColumnCount())
        return nullptr;
    return entry->GetCell(GetColumn(column).GetCellIndex());
}

std::int32_t CDspBaseFormat::GetCellBackColour(int row, int column) const
{
    const CDspCell* cell = GetRowCell(row, column);
    return cell == nullptr ? -1 : cell->GetBackColour();
}

std::int32_t CDspBaseFormat::GetCellTextColour(int row, int column) const
{
    const CDspCell* cell = GetRowCell(row, column);
    return cell == nullptr ? -1 : cell->GetTextColour();
}

} // namespace tw::display
