/*
 * Stores a row's cells in one vector and routes indexed access through the two GetCell overloads,
 * so the text reader and the setters need no range test of their own. The vector must never be
 * empty, because the header reads and writes the agent number through its last cell. CheckFilter
 * then settles visibility from the finished cells.
 */
#include "console/display/DspEntry.h"

#include "console/display/DisplayDefinitions.h"

#include <algorithm>

namespace tw::display {

CDspEntry::CDspEntry(int cells)
    : m_cells(std::size_t(std::max(cells, 1)))
{
}

CDspCell* CDspEntry::GetCell(int cell)
{
    return cell >= 0 && cell < GetCellCount() ? &m_cells[std::size_t(cell)] : nullptr;
}

const CDspCell* CDspEntry::GetCell(int cell) const
{
    return cell >= 0 && cell < GetCellCount() ? &m_cells[std::size_t(cell)] : nullptr;
}

QStringView CDspEntry::GetCellText(int cell) const
{
    const CDspCell* found = GetCell(cell);
    return found == nullptr ? QStringView() : found->GetTextView();
}

void CDspEntry::SetCellText(int cell, QStringView text)
{
    if (CDspCell* found = GetCell(cell))
        found->SetText(text);
}

void CDspEntry::SetCellNumberAndText(int cell, std::uint32_t number, QStringView text)
{
    if (CDspCell* found = GetCell(cell)) {
        found->SetNumber(number);
        found->SetText(text);
    }
}

void CDspEntry::SetCellBackColour(int cell, std::int32_t colour)
{
    if (CDspCell* found = GetCell(cell))
        found->SetBackColour(colour);
}

void CDspEntry::SetCellTextColour(int cell, std::int32_t colour)
{
    if (CDspCell* found = GetCell(cell))
        found->SetTextColour(colour);
}

void CDspEntry::SetCellHistory(int cell, CHistoryRing* history)
{
    if (CDspCell* found = GetCell(cell))
        found->SetHistory(history);
}

void CDspEntry::ResetCells(int cells)
{
    for (CDspCell& cell : m_cells)
        cell.Reset();
    // Cells are added but never dropped, so an entry reused for fewer columns keeps its larger
    // count. Growth changes which cell is last, so the agent must be set after this call.
    if (cells > GetCellCount())
        m_cells.resize(std::size_t(cells));
}

bool CDspEntry::CheckFilter(const DisplayFilter* filter)
{
    // Cleared first, so a null or inapplicable filter also undoes an earlier SetHidden(true).
    m_bHidden = false;
    if (filter != nullptr && filter->IsApplicable()) {
        bool hidden = false;
        filter->Apply(*this, hidden);
        m_bHidden = hidden;
    }
    return IsShown();
}

} // namespace tw::display
