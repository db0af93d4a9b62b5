/*
 * Holds a display's entries and columns and answers for its rows. m_owned owns the entries, while
 * m_active (the list) and m_free (for reuse) pass bare pointers between them. A reply takes
 * entries with NewEntry, hands each to KeepIfShown and finishes with EndReply; the Remove methods
 * send entries back to m_free. The look-ups m_entryArray and m_keyMap, and the row list m_rows,
 * are derived from m_active and go stale when it changes. RebuildIndex and RebuildRows bring them
 * up to date, and both are needed before rows are read again.
 */
#include "console/display/DspBaseFormat.h"

#include "console/customdisplay/CusDspDef.h"
#include "console/display/DisplayAlarmRules.h"
#include "console/display/DisplayDefinitions.h"
#include "console/display/DspReplyContext.h"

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

// Type 8 gives a line plotter with kRanges[1], a maximum of 100, and a history. Type 14 gives a
// bar with the same 100 but the top bit set, 0x80000064, which is negative as an int. Types
// outside 1 to 18 are plain text with no maximum.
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
    // Both rebuilds must follow the removal: until then the index still points at the freed
    // entries and the rows at their old positions.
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
    // If the table declares more columns than it has rows, the extra ones stay default columns
    // without a title.
    m_columns.assign(std::size_t(std::max(rows, table.columnCount)), CDspColumn());
    QStringList shown;
    for (int i = 0; i < rows; ++i) {
        FillColumn(m_columns[std::size_t(i)], table.rows[std::size_t(i)], i);
        if (table.rows[std::size_t(i)].shown != 0)
            shown.append(m_columns[std::size_t(i)].GetTitle());
    }
    // Cells from here on belong to a custom definition. After 12 fixed columns, the definition's
    // first column uses cell 12.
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
        // The cell index and id come from the place in the definition, not in m_columns, so they
        // stay true when a layout reorders the columns. With 12 as the first mapped cell, the
        // third column gets 14.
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
    // The order is built from all shown titles, the format's own as well as the definition's, once
    // every column is in place.
    QStringList shown;
    for (const CDspColumn& column : m_columns)
        if (column.IsShown() != 0)
            shown.append(column.GetTitle());
    SetColumnOrderByTitle(shown);
}

// Both lists skip untitled columns together, so titles[i] and codes[i] belong to the same column,
// but i is not a column number.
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

// A layout moves columns but not cells, so this list, unlike the column order, can be indexed like
// an entry's cells, as filters and alarms need when they are bound. Cells without a column keep an
// empty title.
int CDspBaseFormat::GetTitlesByCell(QStringList& titles) const
{
    titles = QStringList(GetColumnCount());
    for (const CDspColumn& column : m_columns)
        if (column.GetCellIndex() >= 0 && column.GetCellIndex() < titles.size())
            titles[column.GetCellIndex()] = column.GetTitle();
    return int(titles.size());
}

// The entry returned is in neither m_active nor m_free; the caller has to pass it on to
// KeepIfShown or ReleaseEntry, or it is not used again.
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
        // A reused entry may come from a time with another number of columns, so its cells are set
        // up anew.
        entry->ResetCells(cells);
    }
    entry->SetAgent(agent);
    // A reused entry gets a new number too. The number, not the pointer, therefore tells whether a
    // row still shows the same entry, and DisplayRowsModel relies on that.
    entry->SetNumber(++m_nLastNumber);
    entry->SetBackColour(-1);
    entry->SetTextColour(-1);
    return entry;
}

void CDspBaseFormat::AddEntryFirst(CDspEntry* entry)
{
    m_active.push_front(entry);
    // Counts the entries put in front since the last RebuildIndex, which can then add just these.
    // With a stale index the count is of no use, as everything is rebuilt anyway.
    if (m_indexCurrent)
        ++m_headAdded;
}

void CDspBaseFormat::ReleaseEntry(CDspEntry* entry)
{
    m_free.push_back(entry);
    // The chart queue holds bare pointers and NewEntry hands the object out again, so a pointer
    // left in the queue would come to stand for a different entry.
    std::erase(m_chartQueue, entry);
}

// Decides the fate of a freshly filled entry. The chart is told before the filter is asked, so it
// also hears of entries the filter drops. After false the entry is back on the free list and the
// caller must not touch it.
bool CDspBaseFormat::KeepIfShown(CDspEntry* entry, const DspReplyContext& context, bool first)
{
    NotifyChart(entry, false);
    if (!entry->CheckFilter(GetFilter())) {
        ReleaseEntry(entry);
        return false;
    }
    if (first)
        AddEntryFirst(entry);
    else
        AddEntry(entry);
    // Only entries that passed the filter can raise an alarm, and they are in the list by then.
    if (context.alarm != nullptr && context.raiser != nullptr)
        CheckEntryAlarm(*this, *entry, *context.alarm, *context.raiser);
    return true;
}

void CDspBaseFormat::EndReply(const DspReplyContext& context, std::uint32_t agent, bool agentModes)
{
    NotifyChart(nullptr, true);
    // The index is rebuilt before the agent's alarm is evaluated, because GetEntry and the key
    // look-up would otherwise answer without this reply's entries. The rows are not rebuilt here.
    RebuildIndex();
    if (agentModes && context.alarm != nullptr && context.raiser != nullptr)
        EvaluateAgentAlarm(
            *this, context.displayId, context.windowTitle, agent, context.agentName, *context.alarm, *context.raiser);
}

void CDspBaseFormat::RemoveAgentEntries(std::uint32_t agent)
{
    const std::size_t freed = m_free.size();
    // Closes the gaps in place: `kept` never runs ahead of the entry being read, so the remaining
    // entries keep their order without a second list.
    auto kept = m_active.begin();
    for (CDspEntry* entry : m_active) {
        if (entry->GetAgent() == agent)
            m_free.push_back(entry);
        else
            *kept++ = entry;
    }
    m_active.erase(kept, m_active.end());
    // Entries are missing from the middle now, so the next RebuildIndex must start afresh rather
    // than just add at the head.
    m_indexCurrent = false;
    toHeadInOrder(freed);
}

// NewEntry takes from the back of m_free. Entries A, B, C freed from position `from` on are turned
// into C, B, A, so they are handed out again as A, B, C.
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
    // An unknown number changes nothing, and the index stays current.
    if (found == m_active.end())
        return;
    m_free.push_back(*found);
    m_active.erase(found);
    m_indexCurrent = false;
}

void CDspBaseFormat::RemoveEntries(const std::vector<CDspEntry*>& entries)
{
    // A copy sorted by address lets each active entry be looked up by binary search. The order of
    // the input does not matter, and since the loop walks m_active, a pointer given twice or not
    // in the list cannot reach m_free wrongly.
    std::vector<CDspEntry*> removed(entries);
    std::sort(removed.begin(), removed.end());
    const std::size_t freed = m_free.size();
    auto kept = m_active.begin();
    for (CDspEntry* entry : m_active) {
        if (std::binary_search(removed.begin(), removed.end(), entry))
            m_free.push_back(entry);
        else
            *kept++ = entry;
    }
    m_active.erase(kept, m_active.end());
    m_indexCurrent = false;
    toHeadInOrder(freed);
}

void CDspBaseFormat::RemoveAllEntries()
{
    const std::size_t freed = m_free.size();
    m_free.insert(m_free.end(), m_active.begin(), m_active.end());
    m_active.clear();
    m_indexCurrent = false;
    toHeadInOrder(freed);
}

void CDspBaseFormat::RebuildIndex()
{
    // The short way is valid only if the head additions explain the whole difference: 100 indexed
    // entries and 3 added in front must make 103 active ones. Any other sum means entries were
    // added elsewhere, and all is rebuilt.
    if (m_indexCurrent && m_headAdded <= m_active.size() && m_entryArray.size() + m_headAdded == m_active.size()) {
        // A later entry with the same key keeps its place in the map.
        for (std::size_t i = m_headAdded; i-- > 0;) {
            // The walk goes from the last head entry back to the first, since each push_front
            // lands before the one pushed earlier; that way the array ends in the order of
            // m_active.
            CDspEntry* entry = m_active[i];
            m_entryArray.push_front(entry);
            if (!entry->GetKey().isEmpty() && !m_keyMap.contains(entry->GetKey()))
                m_keyMap.insert(entry->GetKey(), entry);
        }
    } else {
        m_entryArray.assign(m_active.begin(), m_active.end());
        m_keyMap.clear();
        // Inserting replaces what is there, so of several entries with one key the last in the
        // list stays, the same one the short way keeps.
        for (CDspEntry* entry : m_active)
            if (!entry->GetKey().isEmpty())
                m_keyMap.insert(entry->GetKey(), entry);
    }
    m_indexCurrent = true;
    m_headAdded = 0;
}

// Stores positions in m_active, so entries shown, hidden, shown give rows 0 and 2. GetRowEntry
// resolves them through m_entryArray, which must have been rebuilt from the same list.
void CDspBaseFormat::RebuildRows()
{
    m_rows.clear();
    for (std::size_t i = 0; i < m_active.size(); ++i)
        if (m_active[i]->IsShown())
            m_rows.push_back(std::uint32_t(i));
}

// Without keys the filter alone decides on each entry. With keys everything is hidden first, then
// the entries named are shown and may be hidden again by the filter. That path goes through the
// index, so RebuildIndex must have run before; RebuildRows has to follow for the rows to change.
void CDspBaseFormat::ApplyFilter(const DisplayFilter* filter, const QStringList* keys)
{
    // Only the pointer is kept, and KeepIfShown filters later entries too, so the filter must
    // outlive its use here.
    m_pFilter = filter;
    if (keys == nullptr) {
        for (CDspEntry* entry : m_active)
            entry->CheckFilter(filter);
        return;
    }
    for (CDspEntry* entry : m_entryArray)
        entry->SetHidden(true);
    for (const QString& key : *keys) {
        CDspEntry* entry = FindEntryByKey(key);
        if (entry == nullptr)
            continue;
        entry->SetHidden(false);
        if (filter != nullptr)
            entry->CheckFilter(filter);
    }
}

CDspEntry* CDspBaseFormat::GetEntry(int index) const
{
    // Answers from the array of the last RebuildIndex, whereas the searches by number and by agent
    // below walk m_active and see changes at once.
    return index >= 0 && std::size_t(index) < m_entryArray.size() ? m_entryArray[std::size_t(index)] : nullptr;
}

CDspEntry* CDspBaseFormat::FindEntryByNumber(std::uint32_t number) const
{
    for (CDspEntry* entry : m_active)
        if (entry->GetNumber() == number)
            return entry;
    return nullptr;
}

// An agent may have many entries; the first in list order is returned.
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
    // The position counts within the definition's columns: position 2 with the first mapped cell
    // at 12 reads cell 14. Matches are appended, and what `numbers` held stays.
    const int cell = m_nFirstMappedCell + position;
    for (const CDspEntry* entry : m_active)
        if (entry->GetCellText(cell) == text)
            numbers.append(entry->GetNumber());
}

// The row accessors below all come through here, so a row out of range turns into their empty
// text, null or -1.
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
    // The column is a place in the display order and has to be translated to its cell; GetCellText
    // takes the cell index itself.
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
    // A missing cell and a cell without a colour of its own both give -1, so callers can fall back
    // to the row's colour in either case.
    return cell == nullptr ? -1 : cell->GetBackColour();
}

std::int32_t CDspBaseFormat::GetCellTextColour(int row, int column) const
{
    const CDspCell* cell = GetRowCell(row, column);
    return cell == nullptr ? -1 : cell->GetTextColour();
}

} // namespace tw::display
