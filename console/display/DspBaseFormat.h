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
// Value history (DspBaseFormatHistory.cpp): a format with line-plotter
// columns keeps, per entry key and such column, a ring of the column's last
// 250 values (CHistoryRing, 254 words: [0] the newest value's place 0 to 249,
// 0xFFFFFFFF while empty; [1] the values recorded, counting on past 250;
// [2] the entry's agent; [3] 1 when the agent's last reply recorded a value;
// [4..253] the values). The entry's cell of that column points at its ring.
//
// The chart feed (DspBaseFormatChart.cpp): while a chart window is set, the
// entries of each reply whose key is among the chart's rows go to it as one
// CDspChartUpdate per reply, posted with "RegisteredMessage::GraphicsData".
//
// UI thread only; the view holds the cell-pool lock while a reply is parsed.

#include "console/display/CChartDataSet.h"
#include "console/display/DspCellExtra.h"
#include "console/display/DspColumn.h"
#include "console/display/DspColumnTable.h"
#include "console/display/DspEntry.h"
#include "console/display/DspEntryList.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tw::settings {
class CSettingsStore;
}
namespace tw::customdisplay {
class CCusDspDef;
}

namespace tw::display {

struct DspReplyContext;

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
    void AddEntry(CDspEntry* entry)
    {
        m_active.push_back(entry);
        m_indexCurrent = false;
    }
    void AddEntryFirst(CDspEntry* entry);
    // A released entry is taken out of the chart queue too.
    void ReleaseEntry(CDspEntry* entry);
    // The entries removed by these go to the head of the free list as one
    // block in their list order, the first of them taken first.
    void RemoveAgentEntries(std::uint32_t agent);
    void RemoveEntryByNumber(std::uint32_t number);
    void RemoveEntries(const std::vector<CDspEntry*>& entries);
    // The entry array, key map and rows stay as they were.
    void RemoveAllEntries();
    // The entry array and key map of the active list. After entries were
    // only added at the head since the last rebuild, just they are indexed
    // (the keys of the entries indexed before are taken as they were), so a
    // stream of entries at the head costs the same per entry however many
    // there are.
    void RebuildIndex();
    void RebuildRows();
    int GetEntryCount() const { return int(m_active.size()); }
    // Entry array element; null out of range.
    CDspEntry* GetEntry(int index) const;
    int GetFreeCount() const { return int(m_free.size()); }

    // The display's filter, or none: new entries are checked with it, and
    // ApplyFilter checks every active entry. With the keys of a tree node,
    // every entry of the entry array is hidden first, then those the keys
    // find shown again, each checked with the filter when there is one. The
    // caller rebuilds the rows afterwards. The filter must stay until it is
    // replaced or removed.
    void ApplyFilter(const DisplayFilter* filter, const QStringList* keys = nullptr);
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

    // Value history.
    int GetHistoryCount() const { return int(m_history.size()); }

    // The chart feed. The chart window is the chart's view; it may close at
    // any time, and gets nothing from then on.
    void SetChartWindow(QObject* window) { m_chartWindow = window; }
    QObject* GetChartWindow() const { return m_chartWindow.data(); }
    // The chart's rows: every grid row (1 to `gridRowCount`) when the set
    // asks for all rows, else `selectedGridRows` (1-based); the first 25 of
    // them, the n-th with series number n - 1. The set gets the titled
    // columns' titles and texts of those rows; the format keeps a copy.
    void CollectSelectedRows(const QList<int>& selectedGridRows, int gridRowCount, CChartDataSet& set);
    const CChartDataSet& GetChartDataSet() const { return m_chartDataSet; }
    // Queues an entry (null: none) and, with `flush`, sends the queued ones
    // whose keys the chart's rows have; nothing without a chart window.
    void NotifyChart(CDspEntry* entry, bool flush);
    // Every active entry, then the flush.
    void NotifyChartAll();
    // The chart keys and their series numbers, as the chart stores them, by
    // series number (keys of one number by their texts).
    void GetChartKeys(QStringList& keys, QList<std::uint32_t>& series) const;
    void SetChartKeys(const QStringList& keys, const QList<std::uint32_t>& series);
    // The entry's key columns' texts at their ids, joined by ";".
    QString GetChartKey(const CDspEntry& entry) const;

protected:
    static constexpr int kHistoryWords = 254;
    static constexpr int kHistoryValues = 250;

    void SetHistory(bool history) { m_bHistory = history; }
    // Sets word 3 of the agent's rings to `flag`.
    void MarkAgentHistory(std::uint32_t agent, std::uint32_t flag);
    // Deletes the agent's rings whose word 3 is `flag`.
    void PurgeAgentHistory(std::uint32_t agent, std::uint32_t flag);
    // Records the values (by cell index) of every line-plotter column of the
    // entry in its ring, read as decimal integers; nothing unless the format
    // keeps history.
    void RecordHistory(const QStringList& values, CDspEntry& entry, std::uint32_t agent);

    // The common ends of a built-in format's entry and reply: the new entry
    // goes to the chart queue, is filtered, and when shown is added (at the
    // head with `first`) and checked by an alarm of mode 0; a hidden one is
    // released (false). Then the chart is flushed and the index rebuilt, and
    // an alarm of an agent mode is evaluated when `agentModes` asks for it.
    bool KeepIfShown(CDspEntry* entry, const DspReplyContext& context, bool first);
    void EndReply(const DspReplyContext& context, std::uint32_t agent, bool agentModes);

    QStringList m_treeData;

private:
    QString LayoutKey(const QString& word) const;
    QString HistoryKey(const QStringList& values) const;
    // Turns the free list's entries from `from` on into a head block in the
    // order they were appended.
    void toHeadInOrder(std::size_t from);
    void FillColumn(CDspColumn& column, const DspColumnTableRow& row, int id) const;

    bool m_bHistory = false;
    std::unordered_map<QString, std::unique_ptr<CHistoryRing>> m_history;
    QPointer<QObject> m_chartWindow;
    CChartDataSet m_chartDataSet;
    QHash<QString, std::uint32_t> m_chartKeys;
    std::vector<CDspEntry*> m_chartQueue;
    int m_nDisplayId = 0;
    const DisplayFilter* m_pFilter = nullptr;
    std::uint32_t m_nLastNumber = 0;
    std::vector<CDspColumn> m_columns;
    QHash<QString, CDspEntry*> m_keyMap;
    DspEntryList m_entryArray;
    DspEntryList m_active;
    // Whether the entry array was the active list, but for the m_headAdded
    // entries added at the head since.
    bool m_indexCurrent = false;
    std::size_t m_headAdded = 0;
    std::vector<CDspEntry*> m_free; // the head is the back
    std::vector<std::unique_ptr<CDspEntry>> m_owned;
    std::vector<std::uint32_t> m_rows;
    int m_nFirstMappedCell = 0;
    int m_nMappedColumns = 0;
    int m_nDisplayType = kDisplayTypeUnset;
    QString m_strDisplayName;
};

} // namespace tw::display
