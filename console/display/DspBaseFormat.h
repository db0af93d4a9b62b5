#pragma once
// CDspBaseFormat: the data of one display window, the base of its format.
// It owns the column table (shown columns first, in display order), every
// entry (in the active list, in display order, or on the free list for
// reuse), the entry array and key map as of the last RebuildIndex and the
// displayed rows as of the last RebuildRows. Entries are taken with NewEntry
// and handed back with AddEntry, AddEntryFirst or ReleaseEntry; entry numbers
// keep rising for the life of the format.
//
// Look-ups by row, entry index and cell are range-checked: out of range gives
// null, an empty text or -1, never a read outside an array.
//
// Column layouts are kept in the settings store under keys of the display's
// type and name (section "Displayes Columns"; see the layout functions).
//
// UI thread only; the view holds the cell-pool lock while a reply is parsed.

#include "console/display/DspColumn.h"
#include "console/display/DspColumnTable.h"
#include "console/display/DspEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace tw::settings {
class CSettingsStore;
}
namespace tw::customdisplay {
class CCusDspDef;
}

namespace tw::display {

inline constexpr int kDisplayTypeUnset = 0xFFFFFF;

// The sort column as FindSortColumn answers it.
struct DspSortColumn {
    int column = 0;
    bool descending = false;
    QString title;
};

class CDspBaseFormat {
public:
    CDspBaseFormat() = default;
    virtual ~CDspBaseFormat() = default;
    CDspBaseFormat(const CDspBaseFormat&) = delete;
    CDspBaseFormat& operator=(const CDspBaseFormat&) = delete;

    // Every entry goes to the free list; then RebuildIndex and RebuildRows.
    virtual void Clear();

    // Columns.
    // The format's own columns from a static table: columnCount of them
    // (at least the table's rows; the extra ones empty and hidden). The
    // shown rows' titles become the display order, column 0 the sort column.
    void SetFixedColumns(const DspColumnTable& table);
    // Appends the definition's columns to the format's own ones.
    void SetColumns(const customdisplay::CCusDspDef& definition);
    // No range check: `column` below GetColumnCount.
    CDspColumn& GetColumn(int column) { return m_columns[std::size_t(column)]; }
    const CDspColumn& GetColumn(int column) const { return m_columns[std::size_t(column)]; }
    int GetColumnCount() const { return int(m_columns.size()); }
    const std::vector<CDspColumn>& GetColumns() const { return m_columns; }
    int GetMappedColumnCount() const { return m_nMappedColumns; }
    int GetFirstMappedCell() const { return m_nFirstMappedCell; }
    // Titles and codes of every titled column, in table order.
    int GetColumnTitles(QStringList& titles, QStringList& codes) const;
    // One element per column, its title at its cell index.
    int GetTitlesByCell(QStringList& titles) const;

    void SetDisplayId(int id) { m_nDisplayId = id; }
    int GetDisplayId() const { return m_nDisplayId; }
    void SetDisplayType(int type) { m_nDisplayType = type; }
    int GetDisplayType() const { return m_nDisplayType; }
    void SetDisplayName(const QString& name) { m_strDisplayName = name; }
    const QString& GetDisplayName() const { return m_strDisplayName; }
    // The tree-data lines of the last reply.
    const QStringList& GetTreeData() const { return m_treeData; }
    // The format keeps value history (line-plotter columns).
    bool HasHistory() const { return m_bHistory; }

    // Entries.
    // An entry of the agent, from the free list or new, with every cell reset,
    // the current column count + 1 cells at least, the next entry number and
    // no row colours. It is in neither list until handed back.
    CDspEntry* NewEntry(std::uint32_t agent);
    void AddEntry(CDspEntry* entry) { m_active.push_back(entry); }
    void AddEntryFirst(CDspEntry* entry);
    void ReleaseEntry(CDspEntry* entry) { m_free.push_back(entry); }
    // The entries removed by these go to the head of the free list as one
    // block in their list order, the first of them taken first.
    void RemoveAgentEntries(std::uint32_t agent);
    void RemoveEntryByNumber(std::uint32_t number);
    void RemoveEntries(const std::vector<CDspEntry*>& entries);
    // The entry array, key map and rows stay as they were.
    void RemoveAllEntries();
    void RebuildIndex();
    void RebuildRows();
    int GetEntryCount() const { return int(m_active.size()); }
    // Entry array element; null out of range.
    CDspEntry* GetEntry(int index) const;
    int GetFreeCount() const { return int(m_free.size()); }

    // The display's filter, or none: new entries are checked with it, and
    // ApplyFilter checks every active entry. The caller rebuilds the rows
    // afterwards. The filter must stay until it is replaced or removed.
    void ApplyFilter(const DisplayFilter* filter);
    const DisplayFilter* GetFilter() const { return m_pFilter; }

    // Look-ups over the active list (the key map for keys).
    CDspEntry* FindEntryByKey(const QString& key) const { return m_keyMap.value(key, nullptr); }
    CDspEntry* FindEntryByNumber(std::uint32_t number) const;
    CDspEntry* FindAgentEntry(std::uint32_t agent) const;
    // Appends the number of every active entry whose cell of definition
    // column `position` is exactly `text`.
    void FindEntriesByCellText(int position, QStringView text, QList<std::uint32_t>& numbers) const;

    // Displayed rows.
    int GetRowCount() const { return int(m_rows.size()); }
    CDspEntry* GetRowEntry(int row) const;
    // The text of the cell that the column at table position `column` shows.
    QStringView GetRowCellText(int row, int column) const;
    // The text of cell `cell` of the row's entry.
    QStringView GetCellText(int row, int cell) const;
    QStringView GetRowText(int row) const { return GetCellText(row, 0); }
    // The entry number as decimal text; empty out of range.
    QString GetRowNumber(int row) const;
    // Null out of range.
    const CDspCell* GetRowCell(int row, int column) const;
    // -1 out of range or unset.
    std::int32_t GetCellBackColour(int row, int column) const;
    std::int32_t GetCellTextColour(int row, int column) const;

    // Sorting.
    // Sorts the active list by the column at table position `column`; the
    // other shown columns in display order are the further keys and the order
    // before the sort the last. With keepDirection the result runs as
    // `descending` says; without, it runs descending exactly when the sort
    // left the order unchanged. Then the index, the rows and the marker.
    void SortByColumn(int column, bool descending, bool keepDirection);
    void Resort();
    DspSortColumn FindSortColumn() const;
    void SetSortMarker(int column, bool descending);
    bool SetSortColumnByTitle(const QString& title, bool descending);

    // Column order.
    void SetColumnOrderByTitle(const QStringList& titles);
    void SetColumnOrderByCode(const QStringList& codes);
    int GetShownColumnCount() const;
    int GetShownColumnTitles(QStringList& titles) const;
    void GetDefaultColumnTitles(QStringList& titles) const;

    // Layouts in the settings store.
    // "Displayes Columns <type> <name>": the shown columns' cell indexes.
    void SaveColumnLayout(settings::CSettingsStore& store) const;
    void LoadColumnLayout(const settings::CSettingsStore& store, QStringList& titles, bool apply);
    void ApplySavedColumnLayout(const settings::CSettingsStore& store);
    // "Displayes Columns All-Column-Layouts <type> <name>": the layout names.
    void StoreAllColumnLayouts(settings::CSettingsStore& store, QStringList& names, bool save) const;
    // "Displayes Columns Column-Layout-<layout> <type> <name>": its titles.
    void SaveNamedColumnLayout(settings::CSettingsStore& store, const QString& layout, const QStringList& titles) const;
    void LoadNamedColumnLayout(const settings::CSettingsStore& store, const QString& layout, QStringList& titles) const;
    // Removes every listed name equal to `layout`; its titles stay stored.
    void DeleteNamedColumnLayout(settings::CSettingsStore& store, const QString& layout) const;
    // "Displayes Columns Save-As-Default-Column-Layout <type> <name>"; TRUE
    // when absent.
    void StoreDefaultLayoutFlag(settings::CSettingsStore& store, bool& flag, bool save) const;

protected:
    // Value history and the chart feed. The format keeps no history and
    // feeds no chart yet: these do nothing.
    void MarkAgentHistory(std::uint32_t) { }
    void PurgeAgentHistory(std::uint32_t) { }
    void RecordHistory(CDspEntry&) { }
    void NotifyChart(CDspEntry*) { }

    QStringList m_treeData;

private:
    QString LayoutKey(const QString& word) const;
    // Turns the free list's entries from `from` on into a head block in the
    // order they were appended.
    void toHeadInOrder(std::size_t from);
    void FillColumn(CDspColumn& column, const DspColumnTableRow& row, int id) const;

    bool m_bHistory = false;
    int m_nDisplayId = 0;
    const DisplayFilter* m_pFilter = nullptr;
    std::uint32_t m_nLastNumber = 0;
    std::vector<CDspColumn> m_columns;
    QHash<QString, CDspEntry*> m_keyMap;
    std::vector<CDspEntry*> m_entryArray;
    std::vector<CDspEntry*> m_active;
    std::vector<CDspEntry*> m_free; // the head is the back
    std::vector<std::unique_ptr<CDspEntry>> m_owned;
    std::vector<std::uint32_t> m_rows;
    int m_nFirstMappedCell = 0;
    int m_nMappedColumns = 0;
    int m_nDisplayType = kDisplayTypeUnset;
    QString m_strDisplayName;
};

} // namespace tw::display
