#pragma once
// CDspEntry: one row of a display. It has one cell more than its format had
// columns when the entry was made (or last reused): the last cell never
// belongs to a column, its number is the entry's agent (the index of the
// agent in the display's agent list) and its text is empty.
//
// Cell access is range-checked: a cell index at or past the count reads as
// an empty text (or no cell) and writes nothing.

#include "console/display/DspCell.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tw::display {

class DisplayFilter;

class CDspEntry final {
public:
    // `cells` at least 1 (the agent's cell).
    explicit CDspEntry(int cells);

    bool IsShown() const { return !m_bHidden; }
    void SetHidden(bool hidden) { m_bHidden = hidden; }
    std::uint32_t GetNumber() const { return m_nNumber; }
    void SetNumber(std::uint32_t number) { m_nNumber = number; }
    int GetSortPosition() const { return m_nSortPosition; }
    void SetSortPosition(int position) { m_nSortPosition = position; }
    // Seconds; set by the events format only.
    std::int64_t GetTime() const { return m_time; }
    void SetTime(std::int64_t seconds) { m_time = seconds; }

    // Empty: the entry has no key.
    const QString& GetKey() const { return m_strKey; }
    void SetKey(const QString& key) { m_strKey = key; }
    void SetKey(QStringView key) { m_strKey = key.toString(); }

    // Row colours, -1 none.
    std::int32_t GetBackColour() const { return m_crBack; }
    void SetBackColour(std::int32_t colour) { m_crBack = colour; }
    std::int32_t GetTextColour() const { return m_crText; }
    void SetTextColour(std::int32_t colour) { m_crText = colour; }

    int GetCellCount() const { return int(m_cells.size()); }
    // Null when `cell` is out of range.
    CDspCell* GetCell(int cell);
    const CDspCell* GetCell(int cell) const;
    // Empty when `cell` is out of range.
    QStringView GetCellText(int cell) const;

    std::uint32_t GetAgent() const { return m_cells.back().GetNumber(); }
    void SetAgent(std::uint32_t agent) { m_cells.back().SetNumber(agent); }

    void SetCellText(int cell, QStringView text);
    void SetCellNumberAndText(int cell, std::uint32_t number, QStringView text);
    void SetCellBackColour(int cell, std::int32_t colour);
    void SetCellTextColour(int cell, std::int32_t colour);
    void SetCellHistory(int cell, CHistoryRing* history);

    // Every cell reset, and at least `cells` of them, the agent's cell last:
    // an entry reused after its format gained columns grows to the new count.
    void ResetCells(int cells);

    // The display's filter (or none) decides whether the entry shows: the
    // entry shows unless a bound filter hides it. Returns IsShown.
    bool CheckFilter(const DisplayFilter* filter);

private:
    bool m_bHidden = false;
    std::uint32_t m_nNumber = 0;
    int m_nSortPosition = 0;
    std::int64_t m_time = 0;
    std::int32_t m_crBack = -1;
    std::int32_t m_crText = -1;
    std::vector<CDspCell> m_cells;
    QString m_strKey;
};

} // namespace tw::display
